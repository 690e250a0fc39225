#include "platform/core/RoutineScheduler.hpp"

#include <algorithm>
#include <string>

#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"

namespace rr {
namespace {

// Frame times are sums of float deltas; a wait of exactly 1 s must end on frame 60 at 60 fps.
constexpr double kTimeSlack = 1e-6;

void LogException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Exception(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Exception("A routine stopped on an unknown exception");
    }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() { StopAll(); }

std::shared_ptr<RoutineState> RoutineScheduler::Start(Routine routine, Component* owner) {
    auto state = std::make_shared<RoutineState>();
    Routine::Handle handle = routine.Release();
    if (!handle) {
        state->finished = true;
        return state;
    }
    handle.promise().state = state.get();
    state->stack.push_back(handle);
    state->owner = owner;
    routines_.push_back(state);
    Drive(*state);
    return state;
}

void RoutineScheduler::Drive(RoutineState& state) {
    if (state.finished || state.running) return;
    state.running = true;
    while (!state.stack.empty() && !state.stopRequested) {
        Routine::Handle top = state.stack.back();
        state.kind = WaitKind::None;
        top.resume();
        if (top.done()) {
            std::exception_ptr error = top.promise().exception;
            top.destroy();
            state.stack.pop_back();
            if (error) {
                LogException(error);
                state.stopRequested = true;
            }
            continue;  // the parent goes on from its co_await
        }
        if (state.kind != WaitKind::Child) break;  // now waiting
    }
    state.running = false;
    if (state.stack.empty() || state.stopRequested) {
        state.DestroyFrames();
        state.finished = true;
        state.until = nullptr;
    }
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.finished) return;
    state.stopRequested = true;
    // A routine that stops itself finishes when it next suspends, inside Drive.
    if (state.running) return;
    state.DestroyFrames();
    state.finished = true;
    state.until = nullptr;
}

bool RoutineScheduler::Due(const RoutineState& state) const {
    if (state.finished || state.frameBegan >= clock_.Frame()) return false;
    switch (state.kind) {
        case WaitKind::Scaled: return clock_.Time() + kTimeSlack >= state.resumeAt;
        case WaitKind::Realtime: return clock_.UnscaledTime() + kTimeSlack >= state.resumeAt;
        case WaitKind::Until: return !state.until || state.until();
        case WaitKind::NextFrame: return true;
        default: return false;
    }
}

void RoutineScheduler::RunFramePass() {
    // Routines started during the pass are appended and begin waiting this frame, so the
    // index bound taken now is enough; the list is only read through the index.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = routines_[i];
        if (Due(*state)) Drive(*state);
    }
    Compact();
}

void RoutineScheduler::RunEndOfFramePass() {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = routines_[i];
        if (!state->finished && state->kind == WaitKind::EndOfFrame) Drive(*state);
    }
    Compact();
}

void RoutineScheduler::StopAll() {
    for (auto& state : routines_) Stop(*state);
    routines_.clear();
}

void RoutineScheduler::Compact() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

}  // namespace rr
