#pragma once

#include <memory>

namespace rr {

class PhysicsWorld;

// A component's hold on the physics world it joined; reads as absent once that world is
// gone (a World whose backend was replaced, or torn down before its objects).
class PhysicsWorldRef {
public:
    PhysicsWorldRef() = default;
    PhysicsWorldRef(PhysicsWorld* world, std::weak_ptr<int> token) : world_(world), token_(std::move(token)) {}

    PhysicsWorld* Get() const { return token_.expired() ? nullptr : world_; }
    explicit operator bool() const { return Get() != nullptr; }
    PhysicsWorld* operator->() const { return Get(); }
    void Reset() { *this = PhysicsWorldRef(); }

private:
    PhysicsWorld* world_ = nullptr;
    std::weak_ptr<int> token_;
};

}  // namespace rr
