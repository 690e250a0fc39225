#pragma once

#include <cstdint>

namespace rr {

// The world's time. Scaled time is game time (it stops while the time scale is 0, and while
// the clock is held); unscaled time is real time as the face reports it, one frame at a time.
class Clock {
public:
    static constexpr float kFixedDelta = 0.02f;
    // A frame longer than this (a stall, a breakpoint) counts as this long in game time, so
    // the physics does not try to catch up on seconds of steps.
    static constexpr double kMaxDelta = 1.0 / 3.0;

    void BeginFrame(double realDelta);

    std::uint64_t Frame() const { return frame_; }
    double Time() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    float DeltaTime() const { return inFixedStep_ ? kFixedDelta : delta_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Held, game time stands still whatever the time scale, which keeps its value: what
    // covers the whole game (a full-screen ad) stops it without touching the game's own
    // pause, and letting go gives the game back the time scale it has by then.
    bool Held() const { return held_; }
    void SetHeld(bool held) { held_ = held; }
    bool InFixedStep() const { return inFixedStep_; }
    void SetInFixedStep(bool on) { inFixedStep_ = on; }
    double FixedTime() const { return fixedTime_; }
    void AdvanceFixedTime() { fixedTime_ += kFixedDelta; }

private:
    std::uint64_t frame_ = 0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    float delta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    float timeScale_ = 1.0f;
    bool inFixedStep_ = false;
    bool held_ = false;
};

// The running world's clock, for code that reads the time the way a component does.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double Now();          // scaled seconds since the world started
    static double UnscaledNow();  // real seconds since the world started
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t Frame();
    static constexpr float FixedDeltaTime() { return Clock::kFixedDelta; }
};

}  // namespace rr
