#pragma once

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "desktop/GlProgram.hpp"
#include "desktop/GpuMeshCache.hpp"
#include "desktop/SceneGather.hpp"

namespace rr {

struct QualityLevel;
struct RenderSettings;

// The 3D pass: the sky gradient with the sun, the meshes (instanced by mesh and texture, lit by the
// directional and point lights and the ambient, the first directional light casting
// shadows), see-through solids sorted far to near, particles as soft round billboards,
// and the fog over all of them. How much it does follows the quality preset, read every
// frame: the shadow map's size (none at low), how far small things are drawn, the per-pixel
// extras and the texture filtering. Needs the window's OpenGL context to be current.
class SceneRenderer {
public:
    static constexpr float kShadowRadius = 60.0f;  // metres of the shadowed square round the view
    static constexpr int kMaxPointLights = 8;

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    // Draws the frame into framebuffer `target` (the window's by default) of `viewport`
    // pixels, whose depth the caller has cleared (with its colour) at the start of the frame.
    void Draw(SceneFrame& frame, const RenderSettings& settings, glm::ivec2 viewport, unsigned target = 0);
    void SetShadows(bool on) { shadowsOn_ = on; }
    // How many solids the last frame drew after culling, and their triangles.
    size_t DrawnMeshes() const { return drawn_; }
    size_t DrawnTriangles() const { return triangles_; }
    // Draw calls of the last frame's 3D pass, the shadow map's included.
    size_t DrawCalls() const { return drawCalls_; }
    // The shadow map's texels along a side now (0: none).
    int ShadowMapSize() const { return shadowSize_; }

private:
    struct Lighting;
    // Instances [first, first + count) of the instance buffer, all of one batch.
    struct Run {
        size_t batch = 0;
        size_t first = 0;
        size_t count = 0;
        const MeshInstance* single = nullptr;  // the one instance, when there is one
    };
    // What a pass sees: a big mesh drawn once draws only its chunks inside the view and
    // within `reach` of `eye`.
    struct View {
        std::array<glm::vec4, 6> planes{};
        glm::vec3 eye{0.0f};
        float reach = 0.0f;
    };

    // The solids' programs of one pass: for textured pieces and for plain ones.
    struct MeshPass {
        const GlProgram* textured = nullptr;
        const GlProgram* plain = nullptr;
    };

    // The solids' program for the count of point lights (built when first asked for); null
    // with `error` if it does not build.
    const GlProgram* MeshProgram(bool detail, bool shadows, int points, bool textured, std::string& error);
    // Both programs of the pass, built if need be, with the lights' uniforms and what
    // `setView` sets; without the point lights if their programs do not build.
    MeshPass PrepareMeshPass(bool detail, bool shadows, const Lighting& lighting,
                             const std::function<void(const GlProgram&)>& setView);
    // Makes the shadow map `size` texels a side (none at 0), when it is not that already.
    void ResizeShadowMap(int size);
    void InitSamplers();
    void DrawSky(const CameraView& camera, const RenderSettings& settings, const Lighting& lighting);
    glm::mat4 DrawShadows(SceneFrame& frame, const Lighting& lighting);
    void DrawMeshes(SceneFrame& frame, const RenderSettings& settings, const QualityLevel& quality,
                    const Lighting& lighting, const glm::mat4& shadowViewProj);
    void DrawParticles(SceneFrame& frame, const RenderSettings& settings);
    // Points the mesh's instance attributes at the instance buffer from `firstInstance` on.
    void PointInstances(const GpuMeshCache::GpuMesh& mesh, size_t firstInstance) const;
    // Draws each run's mesh instanced; with `pass`, in its program for the run's texture (or
    // none), else in the program in use.
    void DrawRuns(SceneFrame& frame, const std::vector<Run>& runs, const View& view, const MeshPass* pass);
    // Draws the chunks of `mesh` that `instance` shows inside `view`; the triangles drawn.
    size_t DrawChunks(const GpuMeshCache::GpuMesh& mesh, const MeshInstance& instance, const View& view);

    // The solids' programs by point-light count, with or without shadows, the extras and a texture.
    std::array<GlProgram, 8 * (kMaxPointLights + 1)> meshPrograms_;
    GlProgram shadowProgram_, skyProgram_, particleProgram_;
    GpuMeshCache gpu_;
    int framesSinceSweep_ = 0;
    std::vector<Run> runs_;
    unsigned instanceBuffer_ = 0;
    unsigned skyVao_ = 0;
    unsigned particleVao_ = 0, particleBuffer_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    // Trilinear with the extras; else the nearest mipmap, blending no two. (Anisotropic
    // filtering costs a software renderer several times the whole frame.)
    unsigned fineSampler_ = 0, plainSampler_ = 0;
    bool shadowsOn_ = true;
    size_t drawn_ = 0, triangles_ = 0, drawCalls_ = 0;
    std::vector<float> scratch_;
    std::vector<std::pair<float, const MeshInstance*>> opaqueOrder_;
};

}  // namespace rr
