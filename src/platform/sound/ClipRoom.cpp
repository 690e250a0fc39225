/*
 * Feeds each sample to a reverb (four damped combs side by side, then two all-passes in a row) and
 * to a separate feedback echo, then adds both, weighted, to the dry sound. The delay lines hold
 * all the running state, so Warm and Process carry on from each other's last sample and Warm has
 * to come before the first Process. They are built only when the reverb or echo level is above
 * zero.
 */
#include "platform/sound/ClipRoom.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace rr {
namespace {

// Mutually prime delays (in samples at 44.1 kHz), the classic choice for a dense tail.
constexpr std::array<int, 4> kCombs = {1116, 1277, 1356, 1491};
constexpr std::array<int, 2> kAllPasses = {556, 341};
constexpr double kSilenceDb = 100.0;

// Room 0 gives 0.70 and room 1 gives 0.96; the result must stay below 1 or the combs would never
// die away.
float CombFeedback(float room) { return 0.70f + 0.26f * room; }

// Seconds for a loop of `delay` seconds fed back at `feedback` to fall kSilenceDb.
double Decay(double delay, double feedback) {
    if (feedback <= 0.0) return delay;
    // At feedback 0.5 each trip loses about 6 dB, so 100 dB takes 16.6 trips: 8.3 seconds for a
    // half-second delay.
    return delay * kSilenceDb / (-20.0 * std::log10(feedback));
}

class Comb {
public:
    Comb(size_t length, float feedback, float damping) : line_(std::max<size_t>(length, 1), 0.0f), feedback_(feedback), damping_(damping) {}
    float operator()(float x) {
        const float out = line_[at_];
        // A one-pole low-pass inside the loop, so high frequencies fade faster than low ones with
        // every trip.
        held_ = out * (1.0f - damping_) + held_ * damping_;
        line_[at_] = x + held_ * feedback_;
        at_ = at_ + 1 == line_.size() ? 0 : at_ + 1;
        return out;
    }

private:
    std::vector<float> line_;
    float feedback_, damping_;
    float held_ = 0.0f;
    size_t at_ = 0;
};

class AllPass {
public:
    explicit AllPass(size_t length) : line_(std::max<size_t>(length, 1), 0.0f) {}
    float operator()(float x) {
        const float delayed = line_[at_];
        line_[at_] = x + delayed * 0.5f;
        at_ = at_ + 1 == line_.size() ? 0 : at_ + 1;
        return delayed - x;
    }

private:
    std::vector<float> line_;
    size_t at_ = 0;
};

class Reverb {
public:
    Reverb(int rate, float room) {
        // Keeps the delays the same in seconds at any rate: at 22050 Hz, 1116 samples become 558.
        const double scale = rate / 44100.0;
        for (int c : kCombs) combs_.emplace_back(size_t(c * scale), CombFeedback(room), 0.35f);
        for (int a : kAllPasses) allPasses_.emplace_back(size_t(a * scale));
    }
    float operator()(float x) {
        float sum = 0.0f;
        for (Comb& c : combs_) sum += c(x * 0.06f);
        for (AllPass& a : allPasses_) sum = a(sum);
        return sum;
    }

private:
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
};

class Echo {
public:
    Echo(int rate, const ClipSpace& s) : line_(std::max<size_t>(size_t(s.echoDelay * rate), 1), 0.0f), feedback_(s.echoFeedback) {}
    float operator()(float x) {
        const float out = line_[at_];
        line_[at_] = x + out * feedback_;
        at_ = at_ + 1 == line_.size() ? 0 : at_ + 1;
        return out;
    }

private:
    std::vector<float> line_;
    float feedback_;
    size_t at_ = 0;
};

}  // namespace

struct ClipRoom::Echoes {
    Reverb reverb;
    Echo echo;
    Echoes(int rate, const ClipSpace& space) : reverb(rate, space.room), echo(rate, space) {}
    float Wet(const ClipSpace& space, float x) { return space.reverb * reverb(x) + space.echo * echo(x); }
};

ClipRoom::ClipRoom(int rate, const ClipSpace& space)
    : space_(space), active_(space.reverb > 0.0f || space.echo > 0.0f) {
    if (active_) echoes_ = std::make_unique<Echoes>(rate, space);
}

// Defined here because unique_ptr needs the complete Echoes type to delete it.
ClipRoom::~ClipRoom() = default;

void ClipRoom::Warm(const float* samples, size_t count) {
    if (!active_) return;
    for (size_t i = 0; i < count; ++i) echoes_->Wet(space_, samples[i]);
}

void ClipRoom::Process(float* samples, size_t count) {
    if (!active_) return;
    const float dry = 1.0f - 0.5f * space_.reverb;
    for (size_t i = 0; i < count; ++i) {
        const float x = samples[i];
        samples[i] = x * dry + echoes_->Wet(space_, x);
    }
}

double ClipRoom::RingSeconds() const {
    if (!active_) return 0.0;
    const double longestComb = *std::max_element(kCombs.begin(), kCombs.end()) / 44100.0;
    const double allPass = *std::max_element(kAllPasses.begin(), kAllPasses.end()) / 44100.0;
    const double reverb =
        space_.reverb > 0.0f ? Decay(longestComb, CombFeedback(space_.room)) + Decay(allPass, 0.5) : 0.0;
    const double echo = space_.echo > 0.0f ? Decay(space_.echoDelay, space_.echoFeedback) : 0.0;
    // Comb and all-pass follow one another, so their times add; the echo runs beside them, so the
    // longer of the two counts.
    return std::max(reverb, echo);
}

}  // namespace rr
