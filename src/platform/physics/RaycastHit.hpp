#pragma once

#include <glm/vec3.hpp>

namespace rr {

class Collider;
class RigidBody;
class SceneObject;

// What a ray cast struck. `object` is the rigid body's object when the ray hit a body's
// collider, otherwise the collider's own object.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    SceneObject* object = nullptr;
    RigidBody* body = nullptr;
    Collider* collider = nullptr;  // only for colliders that stand alone (static, triggers)
};

}  // namespace rr
