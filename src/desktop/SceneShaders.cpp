/*
 * GLSL source, held as raw strings, for the four programs of the 3D pass: lit solids, a depth-only
 * shadow pass, sky and particles. The two mesh strings branch on defines, and those they share
 * (SHADOWS, POINT_LIGHTS, DETAIL) must have the same values in both, or a pixel input finds no
 * matching vertex output. The shadow pass stores depth seen through uShadowViewProj; the mesh
 * vertices project the same world position with that matrix, and the mesh pixels compare the two.
 * Fog runs from distance uFog.x to uFog.y in solids and particles alike: with (100, 300), a point
 * 200 away is half fog.
 */
#include "desktop/SceneShaders.hpp"

namespace rr {

// The solids' lighting is worked out per vertex: their faces are flat (or gently curved), so
// the directional lights' shading is the same as per pixel, and a software renderer such as
// Mesa's llvmpipe pays for every instruction of the fragment shader on every pixel, and for
// every value passed from the vertices to the pixels in each triangle's setup (on the thread
// that submits the draws). So the vertices hand the pixels only what must vary inside a face:
// the texture's tint, what the base colour is multiplied by and what is added to it (the
// lights, the shine, the glow and, without DETAIL, the fog, folded together), and, when there
// are any, the shadow's and the point lights' parts. DETAIL (above the low quality preset)
// keeps the checker and the fog per pixel. The two directional lights are worked out without
// a loop: a missing one has no colour.
const char* const SceneShaders::kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iFlags;
layout(location = 11) in vec2 aUv;
layout(location = 12) in vec4 aColor;
layout(location = 13) in vec4 iUvScale;
uniform mat4 uViewProj;
uniform mat4 uShadowViewProj;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec3 uDirDir[2];
uniform vec3 uDirColor[2];
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 vColor;
out vec2 vUv;
out vec3 vScale;
out vec3 vAdd;
#if SHADOWS
out vec4 vShadow;
out vec3 vSunLight;
out vec3 vSunShine;
#endif
#if POINT_LIGHTS
out vec3 vWorld;
out vec3 vNormal;
out float vPointScale;
#endif
#if DETAIL
out vec3 vView;
out vec2 vGrid;
out float vPattern;
#endif

// The piece's own metres on the plane its face mostly lies in (two-metre cells).
vec2 GridCoordinates(vec3 local, vec3 n) {
    vec3 an = abs(n);
    vec2 uv = (an.y >= an.x && an.y >= an.z) ? local.xz : (an.x >= an.z ? local.yz : local.xy);
    return uv * 0.5;
}

// The highlight's power 40, by squaring (pow() is dear on a software renderer).
float Shine(float c) {
    float c2 = c * c;
    float c4 = c2 * c2;
    float c8 = c4 * c4;
    float c16 = c8 * c8;
    return c16 * c16 * c8;
}

void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vec3 n = normalize(iNormal * aNormal);
    vec3 view = world.xyz - uCameraPos;
    vColor = iColor * aColor;
    vUv = aUv * iUvScale.xy;
    vec3 v = normalize(-view);
    // Faces turned away from the camera (thin slabs seen from below) are lit as seen.
    if (dot(n, v) < 0.0) n = -n;
    vec3 sunDir = -uDirDir[0], otherDir = -uDirDir[1];
    float sunDot = dot(n, sunDir), otherDot = dot(n, otherDir);
    vec3 sunLight = uDirColor[0] * max(sunDot, 0.0);
    vec3 light = uAmbient * (0.85 + 0.15 * n.y) + uDirColor[1] * max(otherDot, 0.0);
    vec3 shine = 0.18 * (uDirColor[0] * Shine(max(dot(n, normalize(sunDir + v)), 0.0)) * step(0.0, sunDot) +
                         uDirColor[1] * Shine(max(dot(n, normalize(otherDir + v)), 0.0)) * step(0.0, otherDot));
    float unlit = step(0.5, iFlags.x);  // unlit: its own colour
    light = mix(light, vec3(1.0), unlit);
    sunLight *= 1.0 - unlit;
    shine *= 1.0 - unlit;
    float glow = iFlags.y;
#if DETAIL
    float fog = 0.0;  // per pixel
    vView = view;
    vec3 local = aPos * vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    vGrid = GridCoordinates(local, aNormal);
    vPattern = iFlags.z;
#else
    float fog = clamp((length(view) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
#endif
    // What a pixel's colour keeps of its lit self: the glow and the fog mix over the rest.
    float keep = (1.0 - glow) * (1.0 - fog);
    vAdd = (vColor.rgb * 1.5 + 0.1) * glow * (1.0 - fog) + uFogColor * fog;
#if SHADOWS
    vScale = light * keep;
    vSunLight = sunLight * keep;
    vSunShine = shine * keep;
    vShadow = uShadowViewProj * world;
    // The depth bias in the shadow map's [0, 1] range, moved into clip space.
    float sunSlope = 1.0 - clamp(sunDot, 0.0, 1.0);
    vShadow.z -= 2.0 * (0.0008 + 0.0025 * sunSlope) * vShadow.w;
#else
    vScale = (light + sunLight) * keep;
    vAdd += shine * keep;
#endif
#if POINT_LIGHTS
    vWorld = world.xyz;
    vNormal = n;
    vPointScale = (1.0 - unlit) * keep;
#endif
    gl_Position = uViewProj * world;
}
)";

// Sums what the vertices worked out: base times vScale, plus vAdd, plus the sun's part dimmed by
// the shadow, plus the point lights. Without DETAIL the fog is already inside those inputs; with
// it they carry none, so the final mix must come after every light. POINT_LIGHTS is at once
// switch, array size and loop count. Halfway to a light's range, fall is 0.5 and its square leaves
// a quarter of the light; the 0.0001 floor avoids dividing by zero at the light itself. Full
// shadow keeps 0.35 of the sun. Opacity comes from vColor.a alone, since the texture's alpha means
// tint.
const char* const SceneShaders::kMeshFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vScale;
in vec3 vAdd;
#if TEXTURED
uniform sampler2D uTexture;
#endif
#if SHADOWS
in vec4 vShadow;
in vec3 vSunLight;
in vec3 vSunShine;
uniform sampler2DShadow uShadowMap;
#endif
#if POINT_LIGHTS
in vec3 vWorld;
in vec3 vNormal;
in float vPointScale;
uniform vec3 uPointPos[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
uniform float uPointRange[POINT_LIGHTS];
#endif
#if DETAIL
in vec3 vView;
in vec2 vGrid;
in float vPattern;
uniform vec3 uFogColor;
uniform vec2 uFog;
#endif
out vec4 fragColor;

#if SHADOWS
// Outside the shadow map is lit; one tap, the linear-filtered comparison blends four texels.
// The far ground (outside the map) and faces turned from the sun skip the lookup: a software
// renderer skips a branch that a whole block of pixels leaves out.
float Shadow() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p, vec3(1.0))) || dot(vSunLight, vec3(1.0)) < 0.004)
        return 1.0;
    return 0.35 + 0.65 * texture(uShadowMap, p);
}
#endif

#if DETAIL
// A faint checker, fading out where cells get smaller than a few pixels (no shimmer far off).
float Grid() {
    vec2 w = fwidth(vGrid);
    float fade = clamp(1.0 - max(w.x, w.y) * 3.0, 0.0, 1.0);
    vec2 c = floor(vGrid);
    return 1.0 - 0.08 * mod(c.x + c.y, 2.0) * fade * vPattern;
}
#endif

void main() {
#if TEXTURED
    // The texture's alpha is how much the piece's colour tints it (painted markings keep theirs).
    vec4 picture = texture(uTexture, vUv);
    vec3 base = picture.rgb * mix(vec3(1.0), vColor.rgb, picture.a);
#else
    vec3 base = vColor.rgb;
#endif
#if DETAIL
    base *= Grid();
#endif
    vec3 color = base * vScale + vAdd;
#if SHADOWS
    color += (base * vSunLight + vSunShine) * Shadow();
#endif
#if POINT_LIGHTS
    // A fixed count, so that the compiler unrolls the loop (indexing the lights' arrays with a
    // variable is slow on a software renderer).
    vec3 points = vec3(0.0);
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPos[i] - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
        points += uPointColor[i] * max(dot(vNormal, d / max(dist, 0.0001)), 0.0) * fall * fall;
    }
    color += base * points * vPointScale;
#endif
#if DETAIL
    float f = clamp((length(vView) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
#endif
    fragColor = vec4(color, vColor.a);
}
)";

// Locations 0 and 2 match the mesh program's position and model matrix (a mat4 fills 2 to 5), so
// the same attribute layout feeds both. The transform must stay the same as the one behind vShadow
// there, or solids would be compared with depths of a different position. No bias is applied here;
// the mesh vertices subtract it on their side of the comparison.
const char* const SceneShaders::kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 iModel;
uniform mat4 uShadowViewProj;
void main() { gl_Position = uShadowViewProj * (iModel * vec4(aPos, 1.0)); }
)";

// Empty because the pass needs only depth, which the pipeline takes from gl_Position without any
// colour output. Nothing is discarded by texture or colour alpha, so a drawn triangle casts its
// whole outline.
const char* const SceneShaders::kShadowFragment = R"(#version 330 core
void main() {}
)";

// The point on the far plane is linear across the screen, so the vertices work it out.
const char* const SceneShaders::kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    // On the far plane: drawn after the opaque solids, it only shades the pixels they left.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The division by w has to happen per pixel, after interpolation, to give a true world point. Both
// gradients equal uHorizon at d.y = 0, so they meet without a seam; the upper one is half way to
// uTop at d.y = 0.25, where its square root is 0.5. The variable s48 starts as the 24th power and
// is squared once; s1536 starts at 96 and doubles four times: 192, 384, 768, 1536. uSunDir must be
// unit length: at 1.01 the disc's power would run into the millions.
const char* const SceneShaders::kSkyFragment = R"(#version 330 core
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

// Makes the corner from the vertex number, so no corner buffer is needed: 0 to 3 give (-1,-1),
// (1,-1), (-1,1) and (1,1), the order of a triangle strip. Both attributes must therefore hold
// still across the four vertices and advance once per instance. iPosSize.w is the full width,
// hence the half: size 2 puts the edges 1 from the centre, provided uRight and uUp are unit
// vectors.
const char* const SceneShaders::kParticleVertex = R"(#version 330 core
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

// vUv spans -1 to 1, so r is 0 at the centre, 1 at the middle of an edge and about 1.41 in a
// corner. Discarded pixels write neither colour nor depth. The colour is brightened 1.4 times at
// the centre, falling to its own value at r = 1. Fog changes the colour but not the alpha, so a
// distant particle turns fog-coloured at the same opacity. Its formula has to stay in step with
// the mesh shaders', or particles would stand out against the solids beside them.
const char* const SceneShaders::kParticleFragment = R"(#version 330 core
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

}  // namespace rr
