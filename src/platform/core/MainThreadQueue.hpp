#pragma once

#include <functional>

namespace rr {

// Results that arrive from other threads (SDK callbacks) are posted here and run on the
// main thread at the start of the next frame. The queue is the current engine state's: a
// thread that works for a world posts with that world's state current (EngineState::Scope).
class MainThreadQueue {
public:
    static void Post(std::function<void()> task);
    // Runs everything posted so far, in order; tasks posted while draining wait a frame.
    static void Drain();
    static size_t Pending();
};

}  // namespace rr
