/*
 * Advances game time and real time together once per frame, and lets Time read the current world's
 * clock, with neutral values when there is no world.
 */
#include "platform/core/Clock.hpp"

#include <algorithm>

#include "platform/core/World.hpp"

namespace rr {

void Clock::BeginFrame(double realDelta) {
    // A negative delta counts as zero, so neither time runs backwards.
    realDelta = std::max(0.0, realDelta);
    ++frame_;
    unscaledDelta_ = static_cast<float>(realDelta);
    unscaledTime_ += realDelta;
    // The cap comes before the scale: a 2 s stall at scale 0.5 adds about 0.167 s of game time,
    // but 2 s of unscaled time.
    const double scaled = held_ ? 0.0 : std::min(realDelta, kMaxDelta) * timeScale_;
    delta_ = static_cast<float>(scaled);
    time_ += scaled;
}

namespace {
Clock* clock() {
    World* world = World::Current();
    return world ? &world->GetClock() : nullptr;
}
}  // namespace

float Time::DeltaTime() { return clock() ? clock()->DeltaTime() : 0.0f; }
float Time::UnscaledDeltaTime() { return clock() ? clock()->UnscaledDeltaTime() : 0.0f; }
double Time::Now() { return clock() ? clock()->Time() : 0.0; }
double Time::UnscaledNow() { return clock() ? clock()->UnscaledTime() : 0.0; }
float Time::TimeScale() { return clock() ? clock()->TimeScale() : 1.0f; }
void Time::SetTimeScale(float scale) {
    if (clock()) clock()->SetTimeScale(scale);
}
std::uint64_t Time::Frame() { return clock() ? clock()->Frame() : 0; }

}  // namespace rr
