#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "platform/core/Component.hpp"

namespace rr {

// The intro camera's rig in the classic gameplay scene: every physics step it stands where
// the player's car is, turned to face against the car's heading, so the camera on it (which
// its animator moves) looks back at the car's front. It acts only while its object is
// shown; the run controller hides it when the count ends.
class StartCineCam : public Component {
public:
    // The car position copied last.
    glm::vec3 targetPosition{0.0f};
    bool SetPosition = false;

    void SetTargetPosition();

protected:
    void OnPhysicsStep() override;

private:
    std::optional<glm::vec3> tilt_;
};

}  // namespace rr
