#pragma once

#include "platform/physics/Collider.hpp"

namespace rr {

// A ball of `radius` metres around the collider's center.
class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, glm::vec3 offset = glm::vec3(0.0f));

    float radius;

    std::unique_ptr<btCollisionShape> MakeShape() const override;
};

}  // namespace rr
