#pragma once

#include <glm/vec3.hpp>

namespace rr {

class SceneObject;

// What a "collision began" hook is told about the contact.
struct Collision {
    SceneObject* other = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float relativeSpeed = 0.0f;
};

}  // namespace rr
