#include "platform/vehicle_kit/EngineSoundMix.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rr {
namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;

// The shares of two neighbouring bands at `t` of the way from one to the other, keeping
// the sum of their powers at 1.
void Crossfade(float t, float& from, float& to) {
    t = std::clamp(t, 0.0f, 1.0f);
    from = std::cos(t * kQuarterTurn);
    to = std::sin(t * kQuarterTurn);
}

// Where `rpm` lies between two band rpms, evenly in pitch.
float Between(float rpm, float a, float b) { return std::log(std::max(rpm, 1.0f) / a) / std::log(b / a); }

}  // namespace

EngineSoundMix::Layers EngineSoundMix::Blend(const Bands& bands, float rpm, float load) {
    float idle = 0.0f, low = 0.0f, high = 0.0f;
    if (rpm <= bands.idle) {
        idle = 1.0f;
    } else if (rpm < bands.low) {
        Crossfade(Between(rpm, bands.idle, bands.low), idle, low);
    } else {
        Crossfade(Between(rpm, bands.low, bands.high), low, high);
    }
    load = std::clamp(load, 0.0f, 1.0f);
    const float on = std::sqrt(load), off = std::sqrt(1.0f - load);
    return Layers{idle, low * on, low * off, high * on, high * off};
}

float EngineSoundMix::DipLevel() const {
    if (dip_ <= 0.0f) return 1.0f;
    // Down fast as the clutch opens, back up as it closes.
    const float t = 1.0f - dip_ / kShiftDipSeconds;
    return 1.0f - kShiftDipDepth * std::sin(std::min(t, 1.0f) * std::numbers::pi_v<float>);
}

void EngineSoundMix::Step(float dt, const Input& in) {
    dip_ = std::max(0.0f, dip_ - dt);
    float rpm = in.rpm, load = in.pedal, level = DipLevel();
    if (in.mood != Mood::Dying) dying_ = -1.0f;
    switch (in.mood) {
        case Mood::Off:
            gains_ = Layers{};
            soundRpm_ = 0.0f;
            load_ = 0.0f;
            return;
        case Mood::Held:
            rpm = bands_.idle;
            load = 0.0f;
            level = 1.0f;
            break;
        case Mood::Dying: {
            if (dying_ < 0.0f) {
                dying_ = 0.0f;
                dyingFrom_ = std::max(soundRpm_, bands_.idle);
            }
            dying_ += dt;
            const float left = std::clamp(1.0f - dying_ / kDyingSeconds, 0.0f, 1.0f);
            rpm = dyingFrom_ * (0.3f + 0.7f * left * left);
            load = 0.0f;
            level = left;
            break;
        }
        case Mood::Driving:
            if (rpm >= in.redline * 0.985f && load > 0.5f) {
                // On the limiter: the ignition cuts and the rpm bounces off the redline.
                limiterPhase_ = std::fmod(limiterPhase_ + dt * kLimiterHz, 1.0f);
                const float cut = limiterPhase_ < 0.5f ? 1.0f : 0.0f;
                rpm *= 1.0f - kLimiterDrop * cut;
                load *= 1.0f - 0.7f * cut;
            }
            break;
    }
    load_ += (load - load_) * std::min(1.0f, dt * kLoadResponse);
    soundRpm_ = rpm;
    Layers g = Blend(bands_, rpm, load_);
    for (float* gain : {&g.idle, &g.low, &g.lowOff, &g.high, &g.highOff}) *gain *= level;
    gains_ = g;
}

}  // namespace rr
