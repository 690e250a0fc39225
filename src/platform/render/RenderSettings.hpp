#pragma once

#include <glm/vec3.hpp>

namespace rr {

// The look of the sky and the air, set by the scene being played (a level sets its own).
struct RenderSettings {
    glm::vec3 skyTop{0.25f, 0.45f, 0.85f};
    glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};
    glm::vec3 fogColor{0.75f, 0.85f, 0.95f};
    float fogStart = 80.0f;   // metres from the camera where fog begins
    float fogEnd = 400.0f;    // and where it hides everything

    bool operator==(const RenderSettings&) const = default;

    static RenderSettings& Current();
    static void Reset();
};

}  // namespace rr
