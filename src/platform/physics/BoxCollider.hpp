#pragma once

#include "platform/physics/Collider.hpp"

namespace rr {

// A box of `size` metres (full extents) around the collider's center.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(glm::vec3 size = glm::vec3(1.0f), glm::vec3 offset = glm::vec3(0.0f));

    glm::vec3 size;

    std::unique_ptr<btCollisionShape> MakeShape() const override;
};

}  // namespace rr
