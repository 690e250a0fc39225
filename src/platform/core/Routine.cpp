/*
 * Covers the ownership of coroutine frames and what is recorded when one suspends. A Routine owns
 * its frame until Release; after that the RoutineState's stack owns it. Awaiting a wait fills in
 * the state's resume condition, and awaiting another Routine pushes it on the same stack.
 */
#include "platform/core/Routine.hpp"

#include "platform/core/RoutineScheduler.hpp"
#include "platform/core/World.hpp"

namespace rr {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

// Destroys only a coroutine that was not handed over, since Release leaves the handle empty.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle parent) {
    RoutineState* state = parent.promise().state;
    handle_.promise().state = state;
    // Release moves ownership to the stack, so the awaited Routine's destructor will not destroy
    // the frame a second time.
    state->stack.push_back(Release());
    state->kind = WaitKind::Child;
}

RoutineState::~RoutineState() { DestroyFrames(); }

void RoutineState::DestroyFrames() {
    // Innermost first: a child's frame may refer to its parent's locals.
    while (!stack.empty()) {
        stack.back().destroy();
        stack.pop_back();
    }
}

bool RoutineHandle::IsRunning() const {
    // A state that is already gone reads as not running, as does one asked to stop but not yet
    // finished.
    auto state = state_.lock();
    return state && !state->finished && !state->stopRequested;
}

void RoutineHandle::Stop() {
    if (auto state = state_.lock()) RoutineScheduler::Stop(*state);
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState& state = *h.promise().state;
    state.kind = kind;
    state.until = std::move(until);
    World* world = World::Current();
    const Clock* clock = world ? &world->GetClock() : nullptr;
    state.frameBegan = clock ? clock->Frame() : 0;
    // The wait becomes a fixed moment on the chosen clock: Wait(1.5f) at scaled time 10.0 resumes
    // at 11.5. Without a world, time counts as 0.
    if (kind == WaitKind::Scaled)
        state.resumeAt = (clock ? clock->Time() : 0.0) + seconds;
    else if (kind == WaitKind::Realtime)
        state.resumeAt = (clock ? clock->UnscaledTime() : 0.0) + seconds;
}

WaitAwaiter Wait(float seconds) { return {WaitKind::Scaled, seconds, {}}; }
WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::Realtime, seconds, {}}; }
WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0.0, std::move(condition)};
}
WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }

}  // namespace rr
