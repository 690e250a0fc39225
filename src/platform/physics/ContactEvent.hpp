#pragma once

#include "platform/core/Collision.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/SceneObject.hpp"

namespace rr {

// A trigger entry or exit, or a collision that began, waiting to be raised on both objects.
struct ContactEvent {
    enum class Kind { TriggerEntered, TriggerExited, CollisionBegan };
    Kind kind = Kind::CollisionBegan;
    Weak<SceneObject> a;
    Weak<SceneObject> b;
    Collision forA;  // collisions only: what `a` is told (other = b)
    Collision forB;
};

}  // namespace rr
