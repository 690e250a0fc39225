#pragma once

#include <cstdint>

namespace rr {

class Collider;
class RigidBody;
class SceneObject;

// What a Bullet collision object stands for; its user pointer points here. The id is handed
// out in registration order, so anything sorted by it comes out the same run after run.
struct PhysicsOwner {
    std::uint64_t id = 0;
    SceneObject* object = nullptr;
    RigidBody* body = nullptr;
    Collider* collider = nullptr;  // standalone colliders only
    bool trigger = false;
};

}  // namespace rr
