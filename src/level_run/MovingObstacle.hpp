#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"

namespace rr {

class Collider;
class RigidBody;

// Moves a track obstacle or hurdle back and forth: from where it was built by `by` (in its
// own frame) and back again once every `period` seconds of game time, easing at both ends,
// while turning about its up axis at `spin` degrees a second. A kinematic body on the object
// is swept there (it pushes the car); a trigger volume without a body is moved with it.
class MovingObstacle : public Component {
public:
    glm::vec3 by{0.0f};
    float period = 4.0f;
    float phase = 0.0f;  // 0..1 of a period at the start
    float spin = 0.0f;

    // How far along its way it is `seconds` after it started: 0 at the start, 1 at `by`.
    float Travel(float seconds) const;

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    void FindWhatMoves();

    glm::vec3 home_{0.0f};
    glm::quat homeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float seconds_ = 0.0f;
    // The body or the colliders on the object, as they were at its last change.
    std::uint64_t lookedUpAt_ = ~std::uint64_t{0};
    RigidBody* body_ = nullptr;
    std::vector<Collider*> colliders_;
};

}  // namespace rr
