/*
 * Passes each call to the engine state current on the calling thread, which therefore decides
 * whose queue is used.
 */
#include "platform/core/MainThreadQueue.hpp"

#include "platform/core/EngineState.hpp"

namespace rr {

void MainThreadQueue::Post(std::function<void()> task) { EngineState::Current().Post(std::move(task)); }

void MainThreadQueue::Drain() { EngineState::Current().DrainPosted(); }

size_t MainThreadQueue::Pending() { return EngineState::Current().PendingPosted(); }

}  // namespace rr
