/*
 * Works out an obstacle's pose from its starting pose and the total elapsed physics time, rather
 * than adding to the last pose, so rounding errors in position do not build up. Each step then
 * hands that pose to the body, or to the object and its colliders when there is no body.
 */
#include "level_run/MovingObstacle.hpp"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Clock.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"

namespace rr {

float MovingObstacle::Travel(float seconds) const {
    // Without a positive period the obstacle does not travel, though it can still spin, and the
    // division is avoided.
    if (period <= 0.0f) return 0.0f;
    const float cycle = seconds / period + phase;
    // With period 4 and phase 0, 0 s gives 0, 1 s gives 0.5, 2 s gives 1 and 4 s gives 0 again.
    return 0.5f - 0.5f * std::cos(glm::two_pi<float>() * cycle);
}

void MovingObstacle::OnCreated() {
    home_ = Obj().Position();
    homeRotation_ = Obj().Rotation();
}

void MovingObstacle::OnPhysicsStep() {
    seconds_ += Clock::kFixedDelta;
    const glm::quat turn = glm::angleAxis(glm::radians(-spin * seconds_), glm::vec3(0, 1, 0));
    const glm::vec3 position = home_ + homeRotation_ * (by * Travel(seconds_));
    const glm::quat rotation = homeRotation_ * turn;
    FindWhatMoves();
    const glm::vec3 far = home_ + homeRotation_ * by;
    if (body_) {
        body_->MovePosition(position);
        body_->MoveRotation(rotation);
        body_->KeepBoxAlong(home_, far);
        return;
    }
    Obj().SetPositionAndRotation(position, rotation);
    for (Collider* collider : colliders_) collider->SyncTransformAlong(home_, far);
}

void MovingObstacle::FindWhatMoves() {
    // The raw pointers are kept only while the object's component set is unchanged; a new version
    // number forces a fresh lookup.
    if (lookedUpAt_ == Obj().ComponentsVersion()) return;
    lookedUpAt_ = Obj().ComponentsVersion();
    body_ = Obj().GetComponent<RigidBody>();
    colliders_ = Obj().GetComponents<Collider>();
}

}  // namespace rr
