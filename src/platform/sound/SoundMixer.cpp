#include "platform/sound/SoundMixer.hpp"

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

constexpr int kMusic = int(SoundCategory::Music), kCar = int(SoundCategory::Car), kEffect = int(SoundCategory::Effect),
              kUi = int(SoundCategory::Ui);

float FromDb(float db) { return std::pow(10.0f, db / 20.0f); }

// Ducking: effects louder than the threshold push music and the car down by half the excess.
constexpr float kDuckThresholdDb = -30.0f;
constexpr float kDuckRatio = 0.6f;
constexpr double kKeyAttackSeconds = 0.005, kKeyReleaseSeconds = 0.35;
constexpr double kSnapshotSeconds = 0.5;
// The buses' sum is raised to the loudness of the game as a whole before the limiter.
const float kMasterGain = FromDb(7.1f);

float Coefficient(double seconds, int frames) {
    return float(1.0 - std::exp(-double(frames) / (seconds * SoundMixer::kRate)));
}

}  // namespace

SoundMixer::BusLevels SoundMixer::Levels(MixSnapshot snapshot, bool classic) {
    // Order: effects, music, car, menus (the SoundCategory order).
    // The classic home screen's song opens louder than the menu song of today's edition, and
    // the classic loading screen has no song going on under it: its bed is all there is.
    if (classic && snapshot == MixSnapshot::Menu) return {{3.0f, -1.6f, -12.0f, 0.0f}};
    if (classic && snapshot == MixSnapshot::Loading) return {{3.0f, -1.6f, -8.0f, 6.0f}};
    switch (snapshot) {
    case MixSnapshot::Menu: return {{3.0f, 0.4f, -12.0f, 0.0f}};
    case MixSnapshot::Loading: return {{3.0f, -1.6f, -8.0f, 0.0f}};
    case MixSnapshot::Countdown: return {{7.0f, -6.0f, -5.0f, 0.0f}};
    case MixSnapshot::Driving: return {{7.0f, -6.0f, -3.5f, 0.0f}};
    case MixSnapshot::Paused: return {{-2.0f, -4.0f, -14.0f, 0.0f}};
    case MixSnapshot::Result: return {{9.0f, -3.0f, -10.0f, 0.0f}};
    }
    return {};
}

bool SoundMixer::Open(bool hrtf, std::string& note) {
    for (auto& out : busOut_) out.assign(size_t(2 * kBlockFrames), 0.0f);
    const bool open = buses_.Open(kRate, hrtf, note);
    hrtfOn_ = buses_.HrtfOn();
    return open;
}

void SoundMixer::FollowHrtf() {
    const int wanted = hrtfWanted_.exchange(-1);
    if (wanted < 0 || (wanted == 1) == buses_.HrtfOn()) return;
    std::string note;
    buses_.SetHrtf(wanted == 1, note);
    hrtfOn_ = buses_.HrtfOn();
}

void SoundMixer::Submit(MixScene scene) {
    for (VoiceRequest& v : scene.voices) v.gain = loudness_.Gain(v.clip);
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = std::move(scene);
    fresh_ = true;
}

void SoundMixer::TakeScene() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!fresh_) return;
        scene_ = std::move(wanted_);
        wanted_ = {};
        fresh_ = false;
    }
    pool_.SetListener(scene_.listener);
    pool_.Update(scene_.voices, scene_.paused);
}

void SoundMixer::Render(float* out, int frames) {
    if (!buses_.IsOpen()) {
        std::fill(out, out + 2 * size_t(frames), 0.0f);
        return;
    }
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
        RenderBlock(out + 2 * size_t(done), n);
        done += n;
    }
}

void SoundMixer::RenderBlock(float* out, int frames) {
    FollowHrtf();
    TakeScene();
    pool_.Advance(frames, kRate);
    buses_.Apply(pool_, pool_.TakeGone(), scene_.listener);
    std::array<float*, SpatialBuses::kBusCount> outs{};
    for (int b = 0; b < SpatialBuses::kBusCount; ++b) outs[size_t(b)] = busOut_[size_t(b)].data();
    buses_.Render(frames, outs);

    const BusLevels levels = Levels(scene_.snapshot, scene_.classic);
    const float glide = Coefficient(kSnapshotSeconds, frames);
    for (int b = 0; b < SpatialBuses::kBusCount; ++b) {
        const float target = FromDb(levels.db[size_t(b)]);
        busGain_[size_t(b)] = started_ ? busGain_[size_t(b)] + (target - busGain_[size_t(b)]) * glide : target;
    }
    started_ = true;
    // The effects bus keys the ducking: its power over the block, followed fast up, slowly down.
    const float* fx = busOut_[size_t(kEffect)].data();
    double power = 0.0;
    for (int i = 0; i < 2 * frames; ++i) power += double(fx[i]) * fx[i];
    const float blockPower = float(power / (2 * frames)) * busGain_[size_t(kEffect)] * busGain_[size_t(kEffect)];
    const float follow = Coefficient(blockPower > keyPower_ ? kKeyAttackSeconds : kKeyReleaseSeconds, frames);
    keyPower_ += (blockPower - keyPower_) * follow;
    const float keyDb = 10.0f * std::log10(std::max(keyPower_, 1e-12f));
    const float duckStart = duckDb_;
    duckDb_ = -std::clamp((keyDb - kDuckThresholdDb) * kDuckRatio, 0.0f, kMaxDuckDb);

    // Gains move linearly across the block, so nothing steps.
    const float* music = busOut_[size_t(kMusic)].data();
    const float* car = busOut_[size_t(kCar)].data();
    const float* ui = busOut_[size_t(kUi)].data();
    const float duckFrom = FromDb(duckStart), duckTo = FromDb(duckDb_);
    for (int i = 0; i < frames; ++i) {
        const float t = float(i + 1) / float(frames);
        const float duck = duckFrom + (duckTo - duckFrom) * t;
        for (int c = 0; c < 2; ++c) {
            const int k = 2 * i + c;
            out[k] = fx[k] * busGain_[size_t(kEffect)] + (music[k] * busGain_[size_t(kMusic)] + car[k] * busGain_[size_t(kCar)]) * duck +
                     ui[k] * busGain_[size_t(kUi)];
        }
    }
    for (int k = 0; k < 2 * frames; ++k) out[k] *= kMasterGain;
    limiter_.Process(out, frames);
}

}  // namespace rr
