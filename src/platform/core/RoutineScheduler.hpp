#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.hpp"

namespace rr {

class Clock;

// Keeps every started routine and resumes those whose wait is over.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    std::shared_ptr<RoutineState> Start(Routine routine, Component* owner);
    // Runs the routine's current coroutine until it waits, finishes or is stopped.
    static void Drive(RoutineState& state);
    static void Stop(RoutineState& state);

    // After the every-frame hooks: time, until, next-frame waits.
    void RunFramePass();
    // After drawing: end-of-frame waits.
    void RunEndOfFramePass();

    size_t Count() const { return routines_.size(); }
    void StopAll();

private:
    bool Due(const RoutineState& state) const;
    void Compact();

    const Clock& clock_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace rr
