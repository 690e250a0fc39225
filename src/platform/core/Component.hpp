#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Collision.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace rr {

class SceneObject;
class World;

// A piece of behaviour on a scene object. Override only the hooks you need: the engine
// stops calling a frame, physics-step or late-frame hook that a component leaves alone.
//
// A component that others reach keeps a static `Instance`, set in OnCreated and cleared in
// OnDestroyed (only when it still points at this one), so it reads as absent once destroyed.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Obj() const { return *object_; }
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool Started() const { return started_; }

    // Runs the routine at once up to its first wait; it stops when this component's object
    // is deactivated or destroyed, or through the handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Delayed calls by name, in scaled time; they fire whether or not the component is
    // enabled, until cancelled or the component is destroyed.
    void Invoke(const std::string& name, float delay, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float delay, float interval,
                         std::function<void()> call);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    template <class T>
    T* GetComponent() const;

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnStart() {}
    virtual void OnFrame() { wantsFrame_ = false; }
    virtual void OnPhysicsStep() { wantsPhysicsStep_ = false; }
    virtual void OnLateFrame() { wantsLateFrame_ = false; }
    virtual void OnTriggerEntered(SceneObject& /*other*/) {}
    virtual void OnTriggerExited(SceneObject& /*other*/) {}
    virtual void OnCollisionBegan(const Collision& /*collision*/) {}
    virtual void OnApplicationPaused(bool /*paused*/) {}
    virtual void OnDestroyed() {}

private:
    friend class SceneObject;
    friend class World;

    void StopRoutinesOfThis();

    // The per-frame hooks the world runs from its lists of components that want them.
    enum SteppedHook { kFrameHook, kPhysicsStepHook, kLateFrameHook, kSteppedHookCount };
    static constexpr size_t kNotListed = static_cast<size_t>(-1);

    SceneObject* object_ = nullptr;
    size_t worldIndex_ = kNotListed;
    std::uint64_t serial_ = 0;  // registration order in its world
    bool hookListed_[kSteppedHookCount] = {false, false, false};
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool wantsFrame_ = true;
    bool wantsPhysicsStep_ = true;
    bool wantsLateFrame_ = true;
    std::vector<std::weak_ptr<RoutineState>> routines_;
};

}  // namespace rr

#include "platform/core/SceneObject.hpp"

namespace rr {
template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
}  // namespace rr
