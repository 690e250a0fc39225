#include "desktop/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/ShapeMeshes.hpp"
#include "platform/render/RenderSettings.hpp"

namespace rr {
namespace {

constexpr int kInstanceFloats = 16 + 9 + 4 + 4;  // model, normal matrix, colour, flags
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
constexpr int kMaxDirectional = 2;

// The solids' lighting is worked out per vertex: their faces are flat (or gently curved), so
// the directional lights' shading is the same as per pixel, and a software renderer such as
// Mesa's llvmpipe pays for every instruction of the fragment shader on every pixel. What
// must vary inside a face stays per pixel: the shadow, the checker, the point lights (when
// there are any: a variant of the program for each count) and the fog.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iFlags;
uniform mat4 uViewProj;
uniform mat4 uShadowViewProj;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform int uDirCount;
uniform vec3 uDirDir[2];
uniform vec3 uDirColor[2];
out vec3 vView;
out vec4 vColor;
out vec3 vFlags;
out vec3 vLight;
out vec3 vSunLight;
out vec3 vSunShine;
out vec2 vGrid;
#if SHADOWS
out vec4 vShadow;
#endif
#if POINT_LIGHTS
out vec3 vWorld;
out vec3 vNormal;
#endif

// The piece's own metres on the plane its face mostly lies in (two-metre cells).
vec2 GridCoordinates(vec3 local, vec3 n) {
    vec3 an = abs(n);
    vec2 uv = (an.y >= an.x && an.y >= an.z) ? local.xz : (an.x >= an.z ? local.yz : local.xy);
    return uv * 0.5;
}

void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vec3 n = normalize(iNormal * aNormal);
    vView = world.xyz - uCameraPos;
    vColor = iColor;
    vFlags = iFlags.xyz;
    vec3 local = aPos * vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    vGrid = GridCoordinates(local, aNormal);
    vec3 v = normalize(-vView);
    // Faces turned away from the camera (thin slabs seen from below) are lit as seen.
    if (dot(n, v) < 0.0) n = -n;
    vLight = uAmbient * (0.85 + 0.15 * n.y);
    vSunLight = vec3(0.0);
    vSunShine = vec3(0.0);
    float sunSlope = 0.0;
    for (int i = 0; i < uDirCount; ++i) {
        vec3 l = -uDirDir[i];
        float nd = dot(n, l);
        vec3 diffuse = uDirColor[i] * max(nd, 0.0);
        vec3 shine = uDirColor[i] * pow(max(dot(n, normalize(l + v)), 0.0), 40.0) * 0.18 * step(0.0, nd);
        if (i == 0) {
            vSunLight = diffuse;
            vSunShine = shine;
            sunSlope = 1.0 - clamp(nd, 0.0, 1.0);
        } else {
            vLight += diffuse;
            vSunShine += shine;
        }
    }
    if (iFlags.x > 0.5) {  // unlit: its own color
        vLight = vec3(1.0);
        vSunLight = vec3(0.0);
        vSunShine = vec3(0.0);
    }
#if SHADOWS
    vShadow = uShadowViewProj * world;
    // The depth bias in the shadow map's [0, 1] range, moved into clip space.
    vShadow.z -= 2.0 * (0.0008 + 0.0025 * sunSlope) * vShadow.w;
#endif
#if POINT_LIGHTS
    vWorld = world.xyz;
    vNormal = n;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(
in vec3 vView;
in vec4 vColor;
in vec3 vFlags;
in vec3 vLight;
in vec3 vSunLight;
in vec3 vSunShine;
in vec2 vGrid;
#if SHADOWS
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
#if POINT_LIGHTS
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uPointPos[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
uniform float uPointRange[POINT_LIGHTS];
#endif
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;

// Outside the shadow map is lit; one tap, the linear-filtered comparison blends four texels.
float Shadow() {
#if SHADOWS
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    vec2 inside = step(vec2(0.0), p.xy) * step(p.xy, vec2(1.0)) * step(p.z, 1.0);
    return mix(1.0, 0.35 + 0.65 * texture(uShadowMap, p), inside.x * inside.y);
#else
    return 1.0;
#endif
}

// A faint checker, fading out where cells get smaller than a few pixels (no shimmer far off).
float Grid() {
    vec2 w = fwidth(vGrid);
    float fade = clamp(1.0 - max(w.x, w.y) * 3.0, 0.0, 1.0);
    vec2 c = floor(vGrid);
    return 1.0 - 0.08 * mod(c.x + c.y, 2.0) * fade * vFlags.z;
}

void main() {
    vec3 base = vColor.rgb * Grid();
    float shade = Shadow();
    vec3 light = vLight + vSunLight * shade;
#if POINT_LIGHTS
    // A fixed count, so that the compiler unrolls the loop (indexing the lights' arrays with a
    // variable is slow on a software renderer).
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPos[i] - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
        light += uPointColor[i] * max(dot(vNormal, d / max(dist, 0.0001)), 0.0) * fall * fall * (1.0 - vFlags.x);
    }
#endif
    vec3 color = base * light + vSunShine * shade;
    color = mix(color, vColor.rgb * 1.5 + 0.1, vFlags.y);
    float f = clamp((length(vView) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, f), vColor.a);
}
)";

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 iModel;
uniform mat4 uShadowViewProj;
void main() { gl_Position = uShadowViewProj * (iModel * vec4(aPos, 1.0)); }
)";

const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The point on the far plane is linear across the screen, so the vertices work it out.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    // On the far plane: drawn after the opaque solids, it only shades the pixels they left.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec4 vFar;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vFar.xyz / vFar.w - uCameraPos);
    vec3 above = mix(uHorizon, uTop, sqrt(max(d.y, 0.0)));
    vec3 below = mix(uHorizon, uFogColor * 0.8, clamp(-d.y * 4.0, 0.0, 1.0));
    vec3 sky = d.y >= 0.0 ? above : below;
    // The sun's wide glow, its halo and its disc: powers of the cosine by repeated squaring,
    // far cheaper than pow() on a software renderer (uSunColor is black without a sun).
    float s = max(dot(d, -uSunDir), 0.0);
    float s3 = s * s * s;
    float s6 = s3 * s3;
    float s12 = s6 * s6;
    float s48 = s12 * s12;
    s48 *= s48;
    float s1536 = s48 * s48;
    s1536 *= s1536;
    s1536 *= s1536;
    s1536 *= s1536;
    s1536 *= s1536;
    sky += uSunColor * (s1536 * 2.0 + s48 * s12 * 0.25 + s6 * 0.08);
    fragColor = vec4(sky, 1.0);
}
)";

const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vec3 p = iPosSize.xyz + (uRight * corner.x + uUp * corner.y) * (iPosSize.w * 0.5);
    vUv = corner;
    vColor = iColor;
    vWorld = p;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a = vColor.a * smoothstep(1.0, 0.3, r);
    if (a < 0.004) discard;
    vec3 c = vColor.rgb * (1.0 + 0.4 * (1.0 - r));
    float f = clamp((length(vWorld - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, f), a);
}
)";

void Append(std::vector<float>& out, const MeshInstance& m) {
    const float* model = glm::value_ptr(m.model);
    out.insert(out.end(), model, model + 16);
    const float* normal = glm::value_ptr(m.normal);
    out.insert(out.end(), normal, normal + 9);
    out.insert(out.end(), {m.color.r, m.color.g, m.color.b, m.color.a});
    out.insert(out.end(), {m.unlit ? 1.0f : 0.0f, m.glow, m.pattern ? 1.0f : 0.0f, 0.0f});
}

// Planes of the view volume (a x + b y + c z + d >= 0 inside), from the combined matrix.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

bool Inside(const std::array<glm::vec4, 6>& planes, glm::vec3 center, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
}

}  // namespace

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
        std::stable_sort(dirs.begin(), dirs.end(), [](auto* a, auto* b) {
            return glm::length(a->color) > glm::length(b->color);
        });
        for (const LightInstance* d : dirs) {
            if (l.directional == kMaxDirectional) break;
            l.dirDirection[l.directional] = glm::normalize(d->direction);
            l.dirColor[l.directional] = d->color;
            ++l.directional;
        }
        if (frame.lights.empty()) {
            l.dirDirection[0] = glm::normalize(glm::vec3(-0.35f, -1.0f, -0.25f));
            l.dirColor[0] = glm::vec3(0.6f);
            l.directional = 1;
        }
        const glm::vec3 eye = frame.camera.position;
        std::sort(l.points.begin(), l.points.end(), [&](auto* a, auto* b) {
            return glm::distance(a->position, eye) - a->range < glm::distance(b->position, eye) - b->range;
        });
        if (l.points.size() > size_t(kMaxPointLights)) l.points.resize(kMaxPointLights);
        return l;
    }
};

SceneRenderer::~SceneRenderer() {
    for (Shape& s : shapes_) {
        glDeleteVertexArrays(1, &s.vao);
        glDeleteBuffers(1, &s.vbo);
        glDeleteBuffers(1, &s.ibo);
    }
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
}

bool SceneRenderer::Init(std::string& error) {
    // The usual programs now; those for scenes with point lights when first needed.
    if (!MeshProgram(false, 0, error) || !MeshProgram(true, 0, error) || !shadowProgram_.Build("shadow", kShadowVertex, kShadowFragment, error) ||
        !skyProgram_.Build("sky", kSkyVertex, kSkyFragment, error) ||
        !particleProgram_.Build("particle", kParticleVertex, kParticleFragment, error))
        return false;
    glGenBuffers(1, &instanceBuffer_);
    InitShapes();
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    for (GLuint i = 0; i < 2; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<const void*>(i * 4 * sizeof(float)));
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    InitShadowMap();
    return true;
}

const GlProgram* SceneRenderer::MeshProgram(bool shadows, int points, std::string& error) {
    GlProgram& program = meshPrograms_[size_t(points) * 2 + (shadows ? 1 : 0)];
    if (program.Valid()) return &program;
    const std::string defines = std::string("#version 330 core\n#define SHADOWS ") + (shadows ? "1" : "0") +
                                "\n#define POINT_LIGHTS " + std::to_string(points) + "\n";
    if (!program.Build("mesh", (defines + kMeshVertex).c_str(), (defines + kMeshFragment).c_str(), error)) return nullptr;
    return &program;
}

void SceneRenderer::InitShapes() {
    for (size_t i = 0; i < shapes_.size(); ++i) {
        const MeshData mesh = ShapeMeshes::Make(static_cast<MeshShape>(i));
        Shape& s = shapes_[i];
        s.indexCount = static_cast<int>(mesh.indices.size());
        glGenVertexArrays(1, &s.vao);
        glGenBuffers(1, &s.vbo);
        glGenBuffers(1, &s.ibo);
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        for (GLuint a = 2; a <= 10; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(0);
}

void SceneRenderer::InitShadowMap() {
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) shadowsOn_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::Upload(const Shape& shape, const std::vector<float>& data, size_t firstInstance) {
    glBindVertexArray(shape.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    (void)data;
    const auto at = [&](size_t floats) {
        return reinterpret_cast<const void*>((firstInstance * kInstanceFloats + floats) * sizeof(float));
    };
    for (GLuint c = 0; c < 4; ++c) glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(c * 4));
    for (GLuint c = 0; c < 3; ++c) glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride, at(16 + c * 3));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(25));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(29));
}

void SceneRenderer::Draw(SceneFrame& frame, const RenderSettings& settings, glm::ivec2 viewport, unsigned target) {
    drawn_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (!frame.camera.present) {
        // Nothing looks at the world (a menu without a 3D backdrop): a plain dark screen.
        glClearColor(0.07f, 0.08f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const Lighting lighting = Lighting::From(frame);
    const glm::mat4 shadowViewProj = DrawShadows(frame, lighting);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, viewport.x, viewport.y);
    DrawMeshes(frame, settings, lighting, shadowViewProj);
    DrawParticles(frame, settings);
    glBindVertexArray(0);
    glUseProgram(0);
}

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
    skyProgram_.Set("uSunColor", lighting.HasSun() ? glm::min(lighting.dirColor[0], glm::vec3(1.5f)) : glm::vec3(0.0f));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

glm::mat4 SceneRenderer::DrawShadows(SceneFrame& frame, const Lighting& lighting) {
    if (!shadowsOn_ || !lighting.HasSun()) return glm::mat4(0.0f);
    const glm::vec3 dir = lighting.dirDirection[0];
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 focus = frame.camera.position + frame.camera.forward * (kShadowRadius * 0.6f);
    glm::mat4 lightView = glm::lookAt(focus - dir * 300.0f, focus, up);
    // Moves in whole shadow-map texels, so the shadows' edges hold still as the camera moves.
    const float texel = 2.0f * kShadowRadius / kShadowMapSize;
    const glm::vec4 origin = lightView * glm::vec4(focus, 1.0f);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    lightView = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * lightView;
    const glm::mat4 lightProj = glm::ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.0f, 700.0f);
    const glm::mat4 viewProj = lightProj * lightView;

    const auto planes = FrustumPlanes(viewProj);
    std::vector<float>& data = scratch_;
    data.clear();
    std::array<size_t, 5> counts{};
    for (size_t s = 0; s < frame.meshes.size(); ++s)
        for (const MeshInstance& m : frame.meshes[s])
            if (m.castShadows && m.color.a >= 0.5f && Inside(planes, m.center, m.radius)) {
                Append(data, m);
                ++counts[s];
            }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin pieces (planes, flat slabs) must cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    if (!data.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
        shadowProgram_.Use();
        shadowProgram_.Set("uShadowViewProj", viewProj);
        size_t first = 0;
        for (size_t s = 0; s < shapes_.size(); ++s) {
            if (!counts[s]) continue;
            Upload(shapes_[s], data, first);
            glDrawElementsInstanced(GL_TRIANGLES, shapes_[s].indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(counts[s]));
            first += counts[s];
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return viewProj;
}

void SceneRenderer::DrawMeshes(SceneFrame& frame, const RenderSettings& settings, const Lighting& lighting,
                               const glm::mat4& shadowViewProj) {
    const CameraView& camera = frame.camera;
    const glm::mat4 viewProj = camera.projection * camera.view;
    const auto planes = FrustumPlanes(viewProj);

    // Opaque solids grouped by shape; see-through ones after them, far to near.
    std::vector<float>& data = scratch_;
    data.clear();
    std::array<size_t, 5> counts{};
    struct Clear {
        size_t shape;
        const MeshInstance* mesh;
        float distance;
    };
    std::vector<Clear> clear;
    // Opaque solids near to far, so that the depth test spares the pixels hidden behind them
    // (llvmpipe shades every fragment it is given: overdraw is most of a frame's cost).
    std::vector<std::pair<float, const MeshInstance*>>& opaque = opaqueOrder_;
    for (size_t s = 0; s < frame.meshes.size(); ++s) {
        opaque.clear();
        for (const MeshInstance& m : frame.meshes[s]) {
            if (!Inside(planes, m.center, m.radius)) continue;
            const float distance = glm::distance(m.center, camera.position);
            if (m.color.a < 0.999f) {
                clear.push_back({s, &m, distance});
                continue;
            }
            opaque.emplace_back(distance - m.radius, &m);
        }
        std::sort(opaque.begin(), opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : opaque) Append(data, *entry.second);
        counts[s] = opaque.size();
    }
    std::sort(clear.begin(), clear.end(), [](const Clear& a, const Clear& b) { return a.distance > b.distance; });
    for (const Clear& c : clear) Append(data, *c.mesh);
    drawn_ = data.size() / kInstanceFloats;
    if (data.empty()) {
        DrawSky(camera, settings, lighting);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);

    const bool shadows = shadowsOn_ && lighting.HasSun();
    const int points = static_cast<int>(lighting.points.size());
    std::string error;
    const GlProgram* built = MeshProgram(shadows, points, error);
    if (!built) built = MeshProgram(shadows, 0, error);  // without the point lights rather than nothing
    const GlProgram& program = *built;
    program.Use();
    program.Set("uViewProj", viewProj);
    program.Set("uShadowViewProj", shadowViewProj);
    program.Set("uCameraPos", camera.position);
    program.Set("uAmbient", settings.ambient);
    program.Set("uFogColor", settings.fogColor);
    glUniform2f(program.Location("uFog"), settings.fogStart, settings.fogEnd);
    program.Set("uDirCount", lighting.directional);
    glUniform3fv(program.Location("uDirDir"), kMaxDirectional, glm::value_ptr(lighting.dirDirection[0]));
    glUniform3fv(program.Location("uDirColor"), kMaxDirectional, glm::value_ptr(lighting.dirColor[0]));
    for (int i = 0; i < points && built == &meshPrograms_[size_t(points) * 2 + (shadows ? 1 : 0)]; ++i) {
        const std::string index = "[" + std::to_string(i) + "]";
        program.Set(("uPointPos" + index).c_str(), lighting.points[size_t(i)]->position);
        program.Set(("uPointColor" + index).c_str(), lighting.points[size_t(i)]->color);
        program.Set(("uPointRange" + index).c_str(), lighting.points[size_t(i)]->range);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    if (shadows) program.Set("uShadowMap", 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    size_t first = 0;
    for (size_t s = 0; s < shapes_.size(); ++s) {
        if (!counts[s]) continue;
        Upload(shapes_[s], data, first);
        glDrawElementsInstanced(GL_TRIANGLES, shapes_[s].indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(counts[s]));
        first += counts[s];
    }
    DrawSky(camera, settings, lighting);
    if (clear.empty()) return;
    program.Use();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Clear& c : clear) {
        Upload(shapes_[c.shape], data, first++);
        glDrawElementsInstanced(GL_TRIANGLES, shapes_[c.shape].indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawParticles(SceneFrame& frame, const RenderSettings& settings) {
    if (frame.particles.empty()) return;
    const CameraView& camera = frame.camera;
    std::vector<std::pair<float, const ParticleInstance*>> order;
    order.reserve(frame.particles.size());
    for (const ParticleInstance& p : frame.particles) {
        const float depth = glm::dot(p.position - camera.position, camera.forward);
        if (depth > camera.nearClip) order.emplace_back(depth, &p);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<float>& data = scratch_;
    data.clear();
    for (const auto& [depth, p] : order)
        data.insert(data.end(), {p->position.x, p->position.y, p->position.z, p->size, p->color.r, p->color.g,
                                 p->color.b, p->color.a});
    if (data.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    particleProgram_.Use();
    particleProgram_.Set("uViewProj", camera.projection * camera.view);
    const glm::mat4 toWorld = glm::inverse(camera.view);
    particleProgram_.Set("uRight", glm::vec3(toWorld[0]));
    particleProgram_.Set("uUp", glm::vec3(toWorld[1]));
    particleProgram_.Set("uCameraPos", camera.position);
    particleProgram_.Set("uFogColor", settings.fogColor);
    glUniform2f(particleProgram_.Location("uFog"), settings.fogStart, settings.fogEnd);
    glEnable(GL_DEPTH_TEST);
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
