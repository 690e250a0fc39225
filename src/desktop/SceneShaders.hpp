#pragma once

namespace rr {

// The GLSL sources of the 3D pass. The mesh program's sources are preceded by the version
// line and the SHADOWS and POINT_LIGHTS defines; the others are whole.
struct SceneShaders {
    static const char* const kMeshVertex;
    static const char* const kMeshFragment;
    static const char* const kShadowVertex;
    static const char* const kShadowFragment;
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
    static const char* const kParticleVertex;
    static const char* const kParticleFragment;
};

}  // namespace rr
