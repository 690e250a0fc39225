#pragma once

namespace rr {

// The world's physics. The engine calls Step once per fixed step, after the components'
// physics-step hooks; the backend raises the trigger and collision hooks inside it.
class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;
    virtual void Step(float fixedDelta) = 0;
};

}  // namespace rr
