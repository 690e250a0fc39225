#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.hpp"

namespace rr {

// The sky and the air a fixed scene wants (the showroom's dim studio), made the look being
// drawn when the scene comes in. A level sets its own look from its level file.
class SceneLook : public Component {
public:
    glm::vec3 skyTop{0.25f, 0.45f, 0.85f};
    glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};
    glm::vec3 fogColor{0.75f, 0.85f, 0.95f};
    float fogStart = 80.0f;
    float fogEnd = 400.0f;

protected:
    void OnCreated() override;
};

}  // namespace rr
