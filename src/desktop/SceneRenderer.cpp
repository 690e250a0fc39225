/*
 * Draws a SceneFrame with OpenGL: first a depth map seen from the strongest directional light,
 * then the opaque meshes, the sky, the see-through meshes and the particles into the target. Both
 * mesh passes drop the instances out of view, append the rest to one float buffer and note them as
 * Runs, which DrawRuns turns into instanced or chunk-wise draws. The passes share scratch_, runs_
 * and instanceBuffer_, so each must finish its draws before the next one fills them again. Init
 * has to succeed before the first Draw, and the OpenGL context must be current throughout.
 */
#include "desktop/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/SceneShaders.hpp"
#include "platform/render/QualitySettings.hpp"
#include "platform/render/RenderSettings.hpp"

namespace rr {
namespace {

// Comes to 37 floats, 148 bytes, per instance. Append writes them and PointInstances reads them at
// 0, 16, 25, 29 and 33, so the three have to change together.
constexpr int kInstanceFloats = 16 + 9 + 4 + 4 + 4;  // model, normal matrix, colour, flags, uv scale
constexpr unsigned kFirstInstanceAttribute = 2, kLastInstanceAttribute = 13;
// Every so many frames the meshes and textures that are gone are let go of on the card.
constexpr int kSweepFrames = 300;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
constexpr int kMaxDirectional = 2;
// Things under this radius (m) are left out past the quality's draw distance.
constexpr float kSmallRadius = 12.0f;
// Pieces over this radius (m) are drawn by their chunks in view: only they reach out of it.
constexpr float kChunkedRadius = 20.0f;

// Flags travel as 0 or 1 in floats, and the zeros at the ends fill up groups of four so that each
// fits one attribute.
void Append(std::vector<float>& out, const MeshInstance& m) {
    const float* model = glm::value_ptr(m.model);
    out.insert(out.end(), model, model + 16);
    const float* normal = glm::value_ptr(m.normal);
    out.insert(out.end(), normal, normal + 9);
    out.insert(out.end(), {m.color.r, m.color.g, m.color.b, m.color.a});
    out.insert(out.end(), {m.unlit ? 1.0f : 0.0f, m.glow, m.pattern ? 1.0f : 0.0f, 0.0f});
    out.insert(out.end(), {m.uvScale.x, m.uvScale.y, 0.0f, 0.0f});
}

// Planes of the view volume (a x + b y + c z + d >= 0 inside), from the combined matrix.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm stores columns, so after the transpose t[3] is the matrix's bottom row, which yields w.
    // A point is inside when -w <= x <= w, hence w + x >= 0 and w - x >= 0, and likewise for y and
    // z.
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With normals of length 1 the plane equation gives a distance in metres, which Inside
    // compares with a radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

// Errs towards drawing: a sphere of radius 3 whose centre is 2 outside a plane gives -2, not below
// -3, and stays. One near a corner may pass without being in view, but one that reaches into the
// view is not dropped.
bool Inside(const std::array<glm::vec4, 6>& planes, glm::vec3 center, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
}

}  // namespace

// The lights picked for one frame. `points` points into the frame's own list, so this must not
// outlive the frame or a change to its lights. Directional slots not filled stay zero and so add
// no light when both are sent to the shader.
struct SceneRenderer::Lighting {
    int directional = 0;
    std::array<glm::vec3, kMaxDirectional> dirDirection{};
    std::array<glm::vec3, kMaxDirectional> dirColor{};
    std::vector<const LightInstance*> points;

    bool HasSun() const { return directional > 0; }

    // The two strongest directional lights and the point lights nearest the camera. A scene
    // without any light gets a soft light from above, so that its shapes still read.
    static Lighting From(const SceneFrame& frame) {
        Lighting l;
        std::vector<const LightInstance*> dirs;
        for (const LightInstance& light : frame.lights)
            (light.kind == LightKind::Directional ? dirs : l.points).push_back(&light);
        // The first one after this sort casts the shadows and stands as the sun in the sky. Equal
        // lights keep their order, so that role does not jump between them.
        std::stable_sort(dirs.begin(), dirs.end(), [](auto* a, auto* b) {
            return glm::length(a->color) > glm::length(b->color);
        });
        for (const LightInstance* d : dirs) {
            if (l.directional == kMaxDirectional) break;
            l.dirDirection[l.directional] = glm::normalize(d->direction);
            l.dirColor[l.directional] = d->color;
            ++l.directional;
        }
        // Tests for lights of either kind: a scene with just point lights gets no extra light, and
        // so no sun and no shadows.
        if (frame.lights.empty()) {
            l.dirDirection[0] = glm::normalize(glm::vec3(-0.35f, -1.0f, -0.25f));
            l.dirColor[0] = glm::vec3(0.6f);
            l.directional = 1;
        }
        const glm::vec3 eye = frame.camera.position;
        std::sort(l.points.begin(), l.points.end(), [&](auto* a, auto* b) {
            // Measured to the edge of the light's range, not to its centre: a light 30 m off with
            // a range of 25 scores 5 and goes before one 12 m off with a range of 2, which scores
            // 10.
            return glm::distance(a->position, eye) - a->range < glm::distance(b->position, eye) - b->range;
        });
        if (l.points.size() > size_t(kMaxPointLights)) l.points.resize(kMaxPointLights);
        return l;
    }
};

// Needs the context that made these objects to be current. OpenGL skips the name 0, which the
// shadow pair has while there is no map.
SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteSamplers(1, &fineSampler_);
    glDeleteSamplers(1, &plainSampler_);
}

bool SceneRenderer::Init(std::string& error) {
    // The usual programs now; those for scenes with point lights, and the low preset's, when
    // first needed.
    if (!MeshProgram(true, false, 0, true, error) || !MeshProgram(true, false, 0, false, error) ||
        !MeshProgram(true, true, 0, true, error) || !shadowProgram_.Build("shadow", SceneShaders::kShadowVertex, SceneShaders::kShadowFragment, error) ||
        !skyProgram_.Build("sky", SceneShaders::kSkyVertex, SceneShaders::kSkyFragment, error) ||
        !particleProgram_.Build("particle", SceneShaders::kParticleVertex, SceneShaders::kParticleFragment, error))
        return false;
    // Made after the programs, so a failed build returns before any of these exist.
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // Two groups of four floats per particle: position with size, then colour. The divisor of 1
    // moves on once per particle, so all four corners of a quad read the same values.
    for (GLuint i = 0; i < 2; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<const void*>(i * 4 * sizeof(float)));
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    InitSamplers();
    return true;
}

// Builds a variant at its first request and hands back the stored one from then on. The switches
// make up the slot number: 2 points with shadows and detail but no texture gives ((2 * 2 + 1) * 2
// + 1) * 2 + 0 = 22. Lighting::From keeps `points` within kMaxPointLights. Returns null with
// `error` filled in by the build when that fails.
const GlProgram* SceneRenderer::MeshProgram(bool detail, bool shadows, int points, bool textured, std::string& error) {
    GlProgram& program =
        meshPrograms_[((size_t(points) * 2 + (shadows ? 1 : 0)) * 2 + (detail ? 1 : 0)) * 2 + (textured ? 1 : 0)];
    if (program.Valid()) return &program;
    // GLSL wants #version ahead of everything else, so it leads the defines and the shader sources
    // must not bring their own.
    const std::string defines = std::string("#version 330 core\n#define SHADOWS ") + (shadows ? "1" : "0") +
                                "\n#define POINT_LIGHTS " + std::to_string(points) + "\n#define DETAIL " +
                                (detail ? "1" : "0") + "\n#define TEXTURED " + (textured ? "1" : "0") + "\n";
    if (!program.Build("mesh", (defines + SceneShaders::kMeshVertex).c_str(), (defines + SceneShaders::kMeshFragment).c_str(), error)) return nullptr;
    return &program;
}

void SceneRenderer::InitSamplers() {
    glGenSamplers(1, &fineSampler_);
    glGenSamplers(1, &plainSampler_);
    for (unsigned sampler : {fineSampler_, plainSampler_}) {
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    // The fine sampler blends between two mip levels, the plain one takes the nearest and reads
    // fewer texels. Either way a texture needs its mip levels, or OpenGL counts it as incomplete.
    glSamplerParameteri(fineSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(plainSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
}

// Does nothing while the size stays the same, otherwise makes the map anew; a size of 0 or less
// just frees it. Leaves framebuffer 0 bound, so the caller has to bind its target again.
void SceneRenderer::ResizeShadowMap(int size) {
    if (size == shadowSize_) return;
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    shadowFbo_ = shadowTexture_ = 0;
    // Set before the early return, so that 0 means there is no map; DrawShadows and DrawMeshes
    // both test for it.
    shadowSize_ = 0;
    if (size <= 0) return;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of a depth comparison rather than the depth itself, and linear
    // filtering then softens the edge between lit and shaded texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, and OpenGL 3.3 calls the framebuffer incomplete if drawing or
    // reading still names one.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize_ = size;
    if (!complete) shadowsOn_ = false;  // the driver cannot: no shadows from now on
}

// Aims the mesh's instance attributes at the run's first instance, because OpenGL 3.3 has no draw
// call that takes a starting instance. A run from instance 10 starts at 10 * 37 * 4 = 1480 bytes.
// Leaves the mesh's vertex array bound for the draw that follows.
void SceneRenderer::PointInstances(const GpuMeshCache::GpuMesh& mesh, size_t firstInstance) const {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto at = [&](size_t floats) {
        return reinterpret_cast<const void*>((firstInstance * kInstanceFloats + floats) * sizeof(float));
    };
    // A matrix takes one attribute per column: 2 to 5 for the model, 6 to 8 for the normal matrix.
    for (GLuint c = 0; c < 4; ++c) glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(c * 4));
    for (GLuint c = 0; c < 3; ++c) glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride, at(16 + c * 3));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(25));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(29));
    glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(33));
}

// Draws the runs in the order given, from instance data already uploaded. Without a `pass` (the
// shadow map) the program in use stays, no texture is bound and the triangles are not counted,
// though the draw calls are.
void SceneRenderer::DrawRuns(SceneFrame& frame, const std::vector<Run>& runs, const View& view, const MeshPass* pass) {
    const GlProgram* current = nullptr;
    for (const Run& run : runs) {
        const MeshBatch& batch = frame.batches[run.batch];
        const GpuMeshCache::GpuMesh& mesh = gpu_.MeshFor(batch.mesh, kFirstInstanceAttribute, kLastInstanceAttribute);
        if (!mesh.indexCount) continue;
        if (pass) {
            // Untextured pieces (most of them) skip the texture's lookup on every pixel.
            const GlProgram* program = batch.texture ? pass->textured : pass->plain;
            if (program != current) {
                program->Use();
                current = program;
            }
            if (batch.texture) {
                // Unit 0 holds the shadow map during the mesh pass.
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, gpu_.TextureFor(batch.texture));
            }
        }
        PointInstances(mesh, run.first);
        size_t drawn = 0;
        // Which chunks are in view depends on where the one instance stands, so a run of several
        // is drawn whole.
        if (run.single && run.single->radius >= kChunkedRadius && !mesh.chunks.empty()) {
            drawn = DrawChunks(mesh, *run.single, view);
        } else {
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(run.count));
            ++drawCalls_;
            // 300 indices in 4 instances count as 400 triangles.
            drawn = size_t(mesh.indexCount) / 3 * run.count;
        }
        if (pass) triangles_ += drawn;
    }
}

// Draws the parts of one instance that are in view and near enough, and returns how many triangles
// that was. Expects PointInstances to have set up the instance already.
size_t SceneRenderer::DrawChunks(const GpuMeshCache::GpuMesh& mesh, const MeshInstance& instance, const View& view) {
    // The columns' lengths are the scales along the three axes. Taking the largest keeps each
    // chunk's sphere big enough under uneven stretching.
    const float scale = std::max({glm::length(glm::vec3(instance.model[0])), glm::length(glm::vec3(instance.model[1])),
                                  glm::length(glm::vec3(instance.model[2]))});
    size_t drawn = 0;
    // Neighbouring chunks in view go in one draw.
    std::uint32_t first = 0, count = 0;
    const auto flush = [&] {
        if (!count) return;
        // The offset is in bytes into the index buffer, not in indices.
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(size_t(first) * sizeof(std::uint32_t)), 1);
        ++drawCalls_;
        drawn += count / 3;
        count = 0;
    };
    for (const MeshChunks::Chunk& chunk : mesh.chunks) {
        const glm::vec3 center(instance.model * glm::vec4(chunk.center, 1.0f));
        const float radius = chunk.radius * scale;
        const bool shown = Inside(view.planes, center, radius) && glm::distance(center, view.eye) - radius <= view.reach;
        if (!shown) {
            flush();
            continue;
        }
        // Split lays the chunks end to end, so a shown neighbour just lengthens the draw: chunks
        // of 300 and 150 indices followed by a hidden one go out as a single draw of 450.
        if (!count) first = chunk.first;
        count += chunk.count;
    }
    // Sends what is still gathered when the last chunk is in view.
    flush();
    return drawn;
}

// Draws one frame into `target`. The counters start from zero each time, also when there is no
// camera. Bindings for the vertex array, program and sampler are put back at the end; other state,
// such as the depth test, stays as the passes left it.
void SceneRenderer::Draw(SceneFrame& frame, const RenderSettings& settings, glm::ivec2 viewport, unsigned target) {
    drawn_ = triangles_ = drawCalls_ = 0;
    if (++framesSinceSweep_ >= kSweepFrames) {
        framesSinceSweep_ = 0;
        gpu_.Sweep();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, viewport.x, viewport.y);
    // Clearing obeys the scissor box and the write masks, so settings left by other drawing would
    // spoil the plain screen below.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (!frame.camera.present) {
        // Nothing looks at the world (a menu without a 3D backdrop): a plain dark screen.
        glClearColor(0.07f, 0.08f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const QualityLevel& quality = QualitySettings::Current().Level();
    // Has to come before DrawShadows, which divides by the map's size and draws into it.
    ResizeShadowMap(shadowsOn_ ? quality.shadowMapSize : 0);
    const Lighting lighting = Lighting::From(frame);
    const glm::mat4 shadowViewProj = DrawShadows(frame, lighting);
    // The resize and the shadow pass may have changed both the framebuffer and the viewport.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, viewport.x, viewport.y);
    DrawMeshes(frame, settings, quality, lighting, shadowViewProj);
    DrawParticles(frame, settings);
    // A sampler object overrides a texture's own filtering, and would go on doing so for whatever
    // uses unit 1 next.
    glBindSampler(1, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Tests against the depth of the solids but writes none itself. Afterwards depth writes and
// GL_LESS are back, while culling and blending stay off, so a caller that needs them must turn
// them on again.
void SceneRenderer::DrawSky(const CameraView& camera, const RenderSettings& settings, const Lighting& lighting) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    skyProgram_.Use();
    skyProgram_.Set("uInvViewProj", glm::inverse(camera.projection * camera.view));
    skyProgram_.Set("uCameraPos", camera.position);
    skyProgram_.Set("uTop", settings.skyTop);
    skyProgram_.Set("uHorizon", settings.skyHorizon);
    skyProgram_.Set("uFogColor", settings.fogColor);
    skyProgram_.Set("uSunDir", lighting.dirDirection[0]);
    // Without a sun the colour is black; a very strong one is held to 1.5 per channel.
    skyProgram_.Set("uSunColor", lighting.HasSun() ? glm::min(lighting.dirColor[0], glm::vec3(1.5f)) : glm::vec3(0.0f));
    // Has no attributes, but the core profile refuses to draw with no vertex array bound.
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Fills the shadow map and returns the matrix from world to light space. The zero matrix stands
// for no shadows; DrawMeshes makes the same three tests, so it picks programs that go without.
glm::mat4 SceneRenderer::DrawShadows(SceneFrame& frame, const Lighting& lighting) {
    if (!shadowsOn_ || !shadowSize_ || !lighting.HasSun()) return glm::mat4(0.0f);
    const glm::vec3 dir = lighting.dirDirection[0];
    // lookAt breaks down when the up vector runs along the view, as it would with a light straight
    // overhead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // Centred ahead of the camera, so that less of the map is spent on what lies behind it.
    const glm::vec3 focus = frame.camera.position + frame.camera.forward * (kShadowRadius * 0.6f);
    glm::mat4 lightView = glm::lookAt(focus - dir * 300.0f, focus, up);
    // Moves in whole shadow-map texels, so the shadows' edges hold still as the camera moves.
    const float texel = 2.0f * kShadowRadius / float(shadowSize_);
    const glm::vec4 origin = lightView * glm::vec4(focus, 1.0f);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    lightView = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * lightView;
    // The light's eye sits 300 m back from the focus, so depths 1 to 700 take in casters up to 299
    // m towards the light and 400 m beyond the focus.
    const glm::mat4 lightProj = glm::ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.0f, 700.0f);
    const glm::mat4 viewProj = lightProj * lightView;

    const auto planes = FrustumPlanes(viewProj);
    std::vector<float>& data = scratch_;
    data.clear();
    std::vector<Run>& runs = runs_;
    runs.clear();
    for (size_t b = 0; b < frame.batches.size(); ++b) {
        // `first` counts instances, not floats: with 74 floats already in the buffer the run
        // starts at 2.
        Run run{b, data.size() / kInstanceFloats, 0};
        for (const MeshInstance& m : frame.batches[b].instances)
            if (m.castShadows && m.color.a >= 0.5f && Inside(planes, m.center, m.radius)) {
                Append(data, m);
                // The first instance sets the pointer and a second one clears it, so `single` is
                // set just for runs of one.
                run.single = run.count++ ? nullptr : &m;
            }
        if (run.count) runs.push_back(run);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Done even when nothing casts, or the last frame's shadows would stay in the map.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin pieces (planes, flat slabs) must cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Stores depths slightly farther from the light, more so on slopes, so that lit surfaces do
    // not shade themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    if (!data.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Asking for new storage on each upload lets the driver set aside the old block while
        // earlier draws still read it, instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
        shadowProgram_.Use();
        shadowProgram_.Set("uShadowViewProj", viewProj);
        // With no limit to the reach, the light's planes alone decide which chunks are drawn.
        DrawRuns(frame, runs, View{planes, focus, std::numeric_limits<float>::max()}, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return viewProj;
}

// Puts opaque and see-through instances into one buffer with a single upload, then draws them in
// two rounds with the sky between. The lists hold pointers into the frame's batches, which must
// not change until the draws are done.
void SceneRenderer::DrawMeshes(SceneFrame& frame, const RenderSettings& settings, const QualityLevel& quality,
                               const Lighting& lighting, const glm::mat4& shadowViewProj) {
    const CameraView& camera = frame.camera;
    const glm::mat4 viewProj = camera.projection * camera.view;
    const auto planes = FrustumPlanes(viewProj);

    // Opaque solids by batch, see-through ones after them, far to near. The batches go nearest
    // first and within each the instances near to far, so that the depth test spares the
    // pixels hidden behind them (llvmpipe shades every fragment it is given: overdraw is most
    // of a frame's cost). What is drawn last (the ground, the horizon) comes after all the
    // rest: a ground tile is near by its size alone and would otherwise shade the whole lower
    // screen before the road covers it again.
    std::vector<float>& data = scratch_;
    data.clear();
    struct Clear {
        size_t batch;
        const MeshInstance* mesh;
        float distance;
    };
    std::vector<Clear> clear;
    std::vector<std::pair<float, const MeshInstance*>>& opaque = opaqueOrder_;
    struct OpaqueRun {
        bool last;
        float nearest;
        Run run;
    };
    std::vector<OpaqueRun> opaqueRuns;
    const float reach = settings.fogEnd + 1.0f;  // past the fog's end nothing shows
    // Small things (scenery, props) fade into the fog well before its end; past the preset's
    // draw distance they are left out.
    const float smallReach = settings.fogStart + (settings.fogEnd - settings.fogStart) * quality.drawDistance;
    for (size_t b = 0; b < frame.batches.size(); ++b) {
        // A batch may hold both kinds, and then gives two runs, as a run is placed in the order as
        // a whole.
        for (const bool last : {false, true}) {
            opaque.clear();
            for (const MeshInstance& m : frame.batches[b].instances) {
                if (m.drawLast != last || !Inside(planes, m.center, m.radius)) continue;
                const float distance = glm::distance(m.center, camera.position);
                // Measured to the nearest point of the sphere, so a big piece stays while any part
                // of it could be within reach.
                if (distance - m.radius > (m.radius < kSmallRadius ? smallReach : reach)) continue;
                // See-through pieces are sorted by distance alone, and being drawn last has no
                // bearing on them.
                if (m.color.a < 0.999f) {
                    clear.push_back({b, &m, distance});
                    continue;
                }
                // Negative when the camera is inside the sphere, which puts the piece in front.
                opaque.emplace_back(distance - m.radius, &m);
            }
            if (opaque.empty()) continue;
            std::sort(opaque.begin(), opaque.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
            // Noted before the instances are appended, as the buffer's present length is where the
            // run starts.
            opaqueRuns.push_back({last, opaque.front().first,
                                  Run{b, data.size() / kInstanceFloats, opaque.size(),
                                      opaque.size() == 1 ? opaque.front().second : nullptr}});
            for (const auto& entry : opaque) Append(data, *entry.second);
        }
    }
    // Just the runs change places; the data stays put, since each run knows its first instance.
    std::stable_sort(opaqueRuns.begin(), opaqueRuns.end(), [](const OpaqueRun& x, const OpaqueRun& y) {
        return x.last != y.last ? y.last : x.nearest < y.nearest;
    });
    std::vector<Run>& runs = runs_;
    runs.clear();
    for (const OpaqueRun& entry : opaqueRuns) runs.push_back(entry.run);
    std::sort(clear.begin(), clear.end(), [](const Clear& x, const Clear& y) { return x.distance > y.distance; });
    std::vector<Run> clearRuns;
    // One run for each instance: blending needs the order from far to near across all batches,
    // which grouping by mesh would break.
    for (const Clear& c : clear) {
        clearRuns.push_back({c.batch, data.size() / kInstanceFloats, 1, c.mesh});
        Append(data, *c.mesh);
    }
    drawn_ = data.size() / kInstanceFloats;
    if (data.empty()) {
        DrawSky(camera, settings, lighting);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);

    const bool shadows = shadowsOn_ && shadowSize_ && lighting.HasSun();
    // Uniforms belong to a program, so these are set on both the textured and the plain one.
    const MeshPass pass = PrepareMeshPass(quality.detail, shadows, lighting, [&](const GlProgram& program) {
        program.Set("uViewProj", viewProj);
        program.Set("uShadowViewProj", shadowViewProj);
        program.Set("uCameraPos", camera.position);
        program.Set("uAmbient", settings.ambient);
        program.Set("uFogColor", settings.fogColor);
        glUniform2f(program.Location("uFog"), settings.fogStart, settings.fogEnd);
    });
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Takes the place of the filtering set on the textures themselves, which lets the quality
    // level change it without touching them.
    glBindSampler(1, quality.detail ? fineSampler_ : plainSampler_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    const View view{planes, camera.position, reach};
    DrawRuns(frame, runs, view, &pass);
    // After the solids, so that pixels they cover can fail the depth test, and before the
    // see-through pieces, which must blend over the sky.
    DrawSky(camera, settings, lighting);
    if (clear.empty()) return;
    // DrawSky has turned culling off.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Still tested against the solids, but a see-through piece must not hide another one by its
    // depth.
    glDepthMask(GL_FALSE);
    DrawRuns(frame, clearRuns, view, &pass);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Picks the textured and plain programs for this frame's lights and fills in their uniforms.
// `setView` runs with the program already in use, which the plain glUniform calls in it rely on.
SceneRenderer::MeshPass SceneRenderer::PrepareMeshPass(bool detail, bool shadows, const Lighting& lighting,
                                                       const std::function<void(const GlProgram&)>& setView) {
    int points = static_cast<int>(lighting.points.size());
    std::string error;
    const auto programsFor = [&](int count) {
        return MeshPass{MeshProgram(detail, shadows, count, true, error), MeshProgram(detail, shadows, count, false, error)};
    };
    MeshPass pass = programsFor(points);
    if (!pass.textured || !pass.plain) {  // without the point lights rather than nothing
        // Also keeps the loop below from setting lights that these programs were built without.
        points = 0;
        pass = programsFor(0);
    }
    for (const GlProgram* program : {pass.textured, pass.plain}) {
        program->Use();
        setView(*program);
        // Sends both slots whatever the count; an empty one is black.
        glUniform3fv(program->Location("uDirDir"), kMaxDirectional, glm::value_ptr(lighting.dirDirection[0]));
        glUniform3fv(program->Location("uDirColor"), kMaxDirectional, glm::value_ptr(lighting.dirColor[0]));
        for (int i = 0; i < points; ++i) {
            const std::string index = "[" + std::to_string(i) + "]";
            program->Set(("uPointPos" + index).c_str(), lighting.points[size_t(i)]->position);
            program->Set(("uPointColor" + index).c_str(), lighting.points[size_t(i)]->color);
            program->Set(("uPointRange" + index).c_str(), lighting.points[size_t(i)]->range);
        }
        if (shadows) program->Set("uShadowMap", 0);
        // The same units that DrawMeshes and DrawRuns bind: 0 for the shadow map, 1 for the
        // picture.
        program->Set("uTexture", 1);
    }
    return pass;
}

// Draws the particles as blended quads over everything else. It can refill scratch_ because the
// mesh passes have uploaded theirs by now.
void SceneRenderer::DrawParticles(SceneFrame& frame, const RenderSettings& settings) {
    if (frame.particles.empty()) return;
    const CameraView& camera = frame.camera;
    std::vector<std::pair<float, const ParticleInstance*>> order;
    order.reserve(frame.particles.size());
    for (const ParticleInstance& p : frame.particles) {
        // Depth along the view direction, not plain distance; particles behind the camera or
        // closer than the near plane drop out here.
        const float depth = glm::dot(p.position - camera.position, camera.forward);
        if (depth > camera.nearClip) order.emplace_back(depth, &p);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<float>& data = scratch_;
    data.clear();
    // Eight floats each, in the layout that Init gave the particle vertex array.
    for (const auto& [depth, p] : order)
        data.insert(data.end(), {p->position.x, p->position.y, p->position.z, p->size, p->color.r, p->color.g,
                                 p->color.b, p->color.a});
    if (data.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    particleProgram_.Use();
    particleProgram_.Set("uViewProj", camera.projection * camera.view);
    // The first two columns of the camera's placement are its right and up directions in the
    // world, along which the quads are spread to face it.
    const glm::mat4 toWorld = glm::inverse(camera.view);
    particleProgram_.Set("uRight", glm::vec3(toWorld[0]));
    particleProgram_.Set("uUp", glm::vec3(toWorld[1]));
    particleProgram_.Set("uCameraPos", camera.position);
    particleProgram_.Set("uFogColor", settings.fogColor);
    glUniform2f(particleProgram_.Location("uFog"), settings.fogStart, settings.fogEnd);
    glEnable(GL_DEPTH_TEST);
    // Solids hide particles, but particles write no depth, so their soft edges do not cut into
    // each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(order.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace rr
