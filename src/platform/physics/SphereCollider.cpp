/*
 * Makes a Bullet sphere from the collider's radius, raised to at least 0.001 so it is never zero
 * or negative.
 */
#include "platform/physics/SphereCollider.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace rr {

SphereCollider::SphereCollider(float radius_, glm::vec3 offset) : radius(radius_) { center = offset; }

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape() const {
    return std::make_unique<btSphereShape>(std::max(radius, 0.001f));
}

}  // namespace rr
