/*
 * Forwards a component's routines, delayed calls and enabled changes to the current world, and
 * checks the component's own state first. Routines are held here only by weak pointers, so that
 * stopping or destroying the component can reach those still alive. Delayed calls are kept by the
 * world under the component and a name.
 */
#include "platform/core/Component.hpp"

#include "platform/core/RoutineScheduler.hpp"
#include "platform/core/World.hpp"

namespace rr {

Component::~Component() { StopRoutinesOfThis(); }

World& Component::GetWorld() const { return *World::Current(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag has already changed, but the world is told only when the object is active, so that
    // a component under an inactive object just remembers the setting.
    if (created_ && !destroyed_ && object_ && object_->ActiveInHierarchy())
        if (World* world = World::Current()) world->EnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInHierarchy() && !destroyed_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    World* world = World::Current();
    if (!world || destroyed_ || !object_ || !object_->ActiveInHierarchy()) return {};
    // Drops ended runs before adding a new one, so a component that starts routines again and
    // again does not pile up dead entries.
    std::erase_if(routines_, [](const auto& w) {
        auto s = w.lock();
        return !s || s->finished;
    });
    auto state = world->Routines().Start(std::move(routine), this);
    // A routine that ended during its first run is not tracked, and its handle reads as not
    // running.
    if (!state->finished) routines_.push_back(state);
    return RoutineHandle(state);
}

void Component::StopAllRoutines() { StopRoutinesOfThis(); }

void Component::StopRoutinesOfThis() {
    // Taken out first, so the loop walks a list that nothing else can change while a routine is
    // being stopped.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& weak : routines)
        if (auto state = weak.lock()) RoutineScheduler::Stop(*state);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
    if (World* world = World::Current()) world->AddDelayedCall(*this, name, delay, 0.0f, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delay, float interval,
                                std::function<void()> call) {
    if (World* world = World::Current())
        world->AddDelayedCall(*this, name, delay, interval, std::move(call));
}

void Component::CancelInvoke() {
    // The null name asks for every call of this component, whatever its name.
    if (World* world = World::Current()) world->CancelDelayedCalls(*this, nullptr);
}

void Component::CancelInvoke(const std::string& name) {
    if (World* world = World::Current()) world->CancelDelayedCalls(*this, &name);
}

bool Component::IsInvoking(const std::string& name) const {
    World* world = World::Current();
    return world && world->HasDelayedCall(*this, name);
}

}  // namespace rr
