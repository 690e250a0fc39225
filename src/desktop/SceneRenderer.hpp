#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "desktop/GlProgram.hpp"
#include "desktop/SceneGather.hpp"

namespace rr {

struct RenderSettings;

// The 3D pass: the sky gradient with the sun, the solids (instanced by shape, lit by the
// directional and point lights and the ambient, the first directional light casting
// shadows), see-through solids sorted far to near, particles as soft round billboards,
// and the fog over all of them. Needs the window's OpenGL context to be current.
class SceneRenderer {
public:
    static constexpr int kShadowMapSize = 1024;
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
    // How many solids the last frame drew after culling.
    size_t DrawnMeshes() const { return drawn_; }

private:
    struct Shape {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct Lighting;

    // The solids' program for the count of point lights (built when first asked for); null
    // with `error` if it does not build.
    const GlProgram* MeshProgram(bool shadows, int points, std::string& error);
    void InitShapes();
    void InitShadowMap();
    void DrawSky(const CameraView& camera, const RenderSettings& settings, const Lighting& lighting);
    glm::mat4 DrawShadows(SceneFrame& frame, const Lighting& lighting);
    void DrawMeshes(SceneFrame& frame, const RenderSettings& settings, const Lighting& lighting,
                    const glm::mat4& shadowViewProj);
    void DrawParticles(SceneFrame& frame, const RenderSettings& settings);
    // Uploads instances and points the shape's instance attributes at them.
    void Upload(const Shape& shape, const std::vector<float>& data, size_t firstInstance);

    // The solids' programs by point-light count and with or without shadows.
    std::array<GlProgram, 2 * (kMaxPointLights + 1)> meshPrograms_;
    GlProgram shadowProgram_, skyProgram_, particleProgram_;
    std::array<Shape, 5> shapes_{};
    unsigned instanceBuffer_ = 0;
    unsigned skyVao_ = 0;
    unsigned particleVao_ = 0, particleBuffer_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    bool shadowsOn_ = true;
    size_t drawn_ = 0;
    std::vector<float> scratch_;
    std::vector<std::pair<float, const MeshInstance*>> opaqueOrder_;
};

}  // namespace rr
