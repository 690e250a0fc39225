#include "platform/sound/ClipSynth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

namespace rr {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Where one sound (a layer, or one note of it) goes in the clip.
struct Voice {
    size_t first;  // sample index
    size_t count;
    double from;   // Hz: the tone's pitch, or the noise's cutoff
    double to;
    float gain;
    std::uint32_t seed;
};

// The envelope of one sound lasting `length` seconds, as straight pieces: attack, decay,
// sustain, and a release that ends at silence.
class EnvelopeShape {
public:
    EnvelopeShape(const Envelope& e, double length) : length_(length), sustain_(e.sustain) {
        attackEnd_ = e.attack;
        decayEnd_ = e.attack + e.decay;
        inverseAttack_ = e.attack > 0.0f ? 1.0 / e.attack : 0.0;
        inverseDecay_ = e.decay > 0.0f ? 1.0 / e.decay : 0.0;
        releaseAt_ = std::max(0.0, length - e.release);
        const double fall = length - releaseAt_;
        releaseFrom_ = BeforeRelease(releaseAt_);
        inverseRelease_ = fall > 0.0 ? 1.0 / fall : 0.0;
    }
    double Level(double t) const {
        if (t < releaseAt_) return BeforeRelease(t);
        return releaseFrom_ * std::max(0.0, (length_ - t) * inverseRelease_);
    }

private:
    double BeforeRelease(double t) const {
        if (t < attackEnd_) return t * inverseAttack_;
        if (t < decayEnd_) return 1.0 - (1.0 - sustain_) * (t - attackEnd_) * inverseDecay_;
        return sustain_;
    }

    double length_, sustain_, attackEnd_, decayEnd_, inverseAttack_, inverseDecay_;
    double releaseAt_, releaseFrom_, inverseRelease_;
};

double Wrap(double phase) { return phase >= 1.0 ? phase - 1.0 : phase; }

// Waveforms of a phase in [0, 1), each starting at 0 or its top so the attack stays clean.
double Wave(Waveform wave, double phase) {
    switch (wave) {
        case Waveform::Sine: return std::sin(float(kTwoPi * phase));  // float precision is plenty here
        case Waveform::Square: return phase < 0.5 ? 1.0 : -1.0;
        case Waveform::Saw: return 2.0 * Wrap(phase + 0.5) - 1.0;
        case Waveform::Triangle: return 1.0 - 4.0 * std::abs(Wrap(phase + 0.25) - 0.5);
    }
    return 0.0;
}

// Per-sample factor that takes `from` to `to` over `count` samples, evenly in pitch.
double SweepStep(double from, double to, size_t count) {
    return (from > 0.0 && to > 0.0 && to != from && count > 1) ? std::pow(to / from, 1.0 / double(count - 1)) : 1.0;
}

void RenderTone(std::vector<float>& out, int rate, const ClipLayer& layer, const Voice& v) {
    const double step = SweepStep(v.from, v.to, v.count);
    const double dt = 1.0 / rate;
    const EnvelopeShape envelope(layer.envelope, v.count * dt);
    const bool vibrato = layer.vibratoRate > 0.0f && layer.vibratoDepth > 0.0f;
    double frequency = v.from;
    double phase = 0.0;
    for (size_t i = 0; i < v.count; ++i) {
        const double t = double(i) * dt;
        out[v.first + i] += static_cast<float>(Wave(layer.wave, phase) * envelope.Level(t) * v.gain);
        double f = frequency;
        if (vibrato) f *= std::exp2(layer.vibratoDepth / 12.0 * std::sin(kTwoPi * layer.vibratoRate * t));
        phase = Wrap(phase + f * dt);
        frequency *= step;
    }
}

void RenderNoise(std::vector<float>& out, int rate, const ClipLayer& layer, const Voice& v) {
    constexpr size_t kFilterUpdate = 32;  // samples between cutoff steps of a sweep
    std::mt19937 random(v.seed);  // the engine's output is fixed by the standard, unlike the distributions
    const double step = std::pow(SweepStep(v.from, v.to, v.count), double(kFilterUpdate));
    const double dt = 1.0 / rate;
    const EnvelopeShape envelope(layer.envelope, v.count * dt);
    const bool brown = layer.color == NoiseColor::Brown;
    double cutoff = v.from;
    double a = 1.0, loudness = 1.0, filtered = 0.0;
    for (size_t i = 0; i < v.count; ++i) {
        double x = double(random() >> 8) / double(1u << 24) * 2.0 - 1.0;
        if (brown) {
            if (i % kFilterUpdate == 0) {
                // One-pole low-pass; `loudness` restores the level the filter takes away.
                a = 1.0 - std::exp(-kTwoPi * std::min(cutoff, rate / 2.0) * dt);
                loudness = std::sqrt((2.0 - a) / a);
                cutoff *= step;
            }
            filtered += a * (x - filtered);
            x = filtered * loudness;
        }
        out[v.first + i] += static_cast<float>(x * envelope.Level(double(i) * dt) * v.gain);
    }
}

Voice Place(size_t total, int rate, double start, double length, double from, double to, float gain,
            std::uint32_t seed) {
    const size_t first = std::min(total, static_cast<size_t>(std::llround(start * rate)));
    const size_t count = std::min(total - first, static_cast<size_t>(std::llround(length * rate)));
    return Voice{first, count, from, to, gain, seed};
}

// The layer's sounds: itself, or each note of each repeat of its pattern.
std::vector<Voice> Voices(const ClipLayer& l, const ClipRecipe::Span& span, size_t total, int rate) {
    const bool tone = l.kind == LayerKind::Tone;
    const double from = tone ? l.frequency : l.cutoff;
    const double to = tone ? l.endFrequency : l.endCutoff;
    std::vector<Voice> voices;
    if (l.notes.empty()) {
        voices.push_back(Place(total, rate, span.start, span.length, from, to, l.gain, l.seed));
        return voices;
    }
    const double pattern = span.length / l.repeat;
    std::uint32_t seed = l.seed;
    for (int r = 0; r < l.repeat; ++r) {
        for (const ClipNote& n : l.notes) {
            const double pitch = n.frequency > 0.0f ? n.frequency : from;
            const double bend = to > 0.0 ? to / from : 0.0;  // the layer's sweep, applied to every note
            const double start = span.start + r * pattern + n.start;
            voices.push_back(Place(total, rate, start, n.length, pitch, pitch * bend, l.gain * n.gain, seed));
            seed += 7919;  // every noise hit sounds a little different, the same on every run
        }
    }
    return voices;
}

void Finish(std::vector<float>& samples, const ClipRecipe& recipe) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    const float scale = (recipe.normalize && peak > 0.0f) ? recipe.gain / peak : recipe.gain;
    for (float& s : samples) s = std::clamp(s * scale, -1.0f, 1.0f);
}

}  // namespace

AudioClip ClipSynth::Synthesize(const ClipRecipe& recipe) {
    return AudioClip(recipe.name, recipe.sampleRate, Render(recipe), recipe.loop);
}

std::vector<float> ClipSynth::Render(const ClipRecipe& recipe) {
    const int rate = recipe.sampleRate;
    if (rate <= 0) throw std::invalid_argument("sampleRate: must be above 0");
    const auto spans = recipe.LayerSpans();
    std::vector<float> samples(static_cast<size_t>(std::llround(recipe.TotalLength() * rate)), 0.0f);
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const ClipLayer& layer = recipe.layers[i];
        for (const Voice& v : Voices(layer, spans[i], samples.size(), rate)) {
            if (layer.kind == LayerKind::Tone)
                RenderTone(samples, rate, layer, v);
            else
                RenderNoise(samples, rate, layer, v);
        }
    }
    Finish(samples, recipe);
    return samples;
}

}  // namespace rr
