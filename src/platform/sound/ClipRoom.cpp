#include "platform/sound/ClipRoom.hpp"

#include <array>
#include <cmath>

namespace rr {
namespace {

class Comb {
public:
    Comb(size_t length, float feedback, float damping) : line_(std::max<size_t>(length, 1), 0.0f), feedback_(feedback), damping_(damping) {}
    float operator()(float x) {
        const float out = line_[at_];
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
        // Mutually prime delays (in samples at 44.1 kHz), the classic choice for a dense tail.
        constexpr std::array<int, 4> kCombs = {1116, 1277, 1356, 1491};
        constexpr std::array<int, 2> kAllPasses = {556, 341};
        const double scale = rate / 44100.0;
        const float feedback = 0.70f + 0.26f * room;
        for (int c : kCombs) combs_.emplace_back(size_t(c * scale), feedback, 0.35f);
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

void ClipRoom::Apply(std::vector<float>& samples, int rate, const ClipSpace& space, bool loop) {
    if ((space.reverb <= 0.0f && space.echo <= 0.0f) || samples.empty()) return;
    Reverb reverb(rate, space.room);
    Echo echo(rate, space);
    // In place: each sample is read before it is written, and only the last pass writes, so
    // a two-minute song needs no second copy of itself.
    const int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool keep = pass == passes - 1;
        for (size_t i = 0; i < samples.size(); ++i) {
            const float x = samples[i];
            const float wet = space.reverb * reverb(x) + space.echo * echo(x);
            if (keep) samples[i] = x * (1.0f - 0.5f * space.reverb) + wet;
        }
    }
}

}  // namespace rr
