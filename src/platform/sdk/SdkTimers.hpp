#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace rr {

// Delivers a simulated service's results the way the real services do: later, on the main
// thread, at the start of a frame (through MainThreadQueue), once a delay of the running
// world's real time has passed. A delay of 0 means the next frame. Callbacks still pending
// when the timers are destroyed or cleared never run. Main thread only.
class SdkTimers {
public:
    SdkTimers();
    ~SdkTimers();
    SdkTimers(const SdkTimers&) = delete;
    SdkTimers& operator=(const SdkTimers&) = delete;

    void After(double seconds, std::function<void()> callback);
    size_t Pending() const;
    void Clear();

private:
    struct State;
    static void Pump(const std::weak_ptr<State>& weak);
    static void PostPump(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace rr
