#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

namespace rr {

class Component;
struct RoutineState;

// A timed behaviour written as a C++20 coroutine:
//
//     Routine Fade() {
//         co_await Wait(1.0f);           // scaled game time
//         co_await WaitRealtime(7.0f);   // real time, runs on while the time scale is 0
//         co_await WaitUntil([] { return ready; });
//         co_await NextFrame();
//         co_await EndOfFrame();
//         co_await OtherRoutine();       // runs it to its end, then goes on
//     }
//
// A Routine does nothing until a component starts it (Component::StartRoutine), which runs
// it at once up to its first wait.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // Hands the coroutine over to whoever runs it.
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine from another routine runs it as a child of the same run.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

enum class WaitKind : std::uint8_t { None, Scaled, Realtime, Until, NextFrame, EndOfFrame, Child };

// One started routine: its stack of coroutines (the outermost first) and what it waits for.
struct RoutineState {
    std::vector<Routine::Handle> stack;
    WaitKind kind = WaitKind::None;
    double resumeAt = 0.0;
    std::function<bool()> until;
    std::uint64_t frameBegan = 0;
    Component* owner = nullptr;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;

    ~RoutineState();
    void DestroyFrames();
};

// What StartRoutine returns: stops the routine, and tells whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    void Stop();
    bool operator==(const RoutineHandle& other) const {
        return !state_.owner_before(other.state_) && !other.state_.owner_before(state_);
    }

private:
    std::weak_ptr<RoutineState> state_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> until;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Scaled game time: never resumes while the time scale is 0.
WaitAwaiter Wait(float seconds);
// Real time: resumes whatever the time scale.
WaitAwaiter WaitRealtime(float seconds);
// Checked once per frame, after the every-frame hooks.
WaitAwaiter WaitUntil(std::function<bool()> condition);
WaitAwaiter NextFrame();
// Resumes at the end of the frame, after drawing.
WaitAwaiter EndOfFrame();

}  // namespace rr
