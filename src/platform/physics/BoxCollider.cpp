#include "platform/physics/BoxCollider.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace rr {

BoxCollider::BoxCollider(glm::vec3 size_, glm::vec3 offset) : size(size_) { center = offset; }

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape() const {
    const glm::vec3 half = glm::max(size * 0.5f, glm::vec3(0.001f));
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside a box; a thin box needs a thinner one.
    box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return box;
}

}  // namespace rr
