#include "platform/sound/ClipSynth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

#include "platform/sound/ClipRoom.hpp"
#include "platform/sound/EngineTone.hpp"

namespace rr {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr size_t kFilterUpdate = 16;  // samples between steps of a moving cutoff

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

// A topology-preserving state-variable low-pass: stable at any cutoff, cheap to retune.
class LowPass {
public:
    LowPass(double rate, float resonance) : rate_(rate), k_(2.0 - 1.9 * double(resonance)) {}
    void Tune(double cutoff) {
        const double g = std::tan(std::numbers::pi * std::clamp(cutoff, 10.0, rate_ * 0.49) / rate_);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    double operator()(double x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return v2;
    }

private:
    double rate_, k_;
    double a1_ = 1.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

// The layer's filter for one sound, retuned as its envelope moves.
class LayerLowPass {
public:
    LayerLowPass(const LayerFilter& f, double rate) : filter_(f), lowPass_(rate, f.resonance) {}
    bool On() const { return filter_.cutoff > 0.0f; }
    double operator()(double x, size_t i, double envelope) {
        if (i == 0 || (filter_.envCutoff > 0.0f && i % kFilterUpdate == 0)) {
            const double top = filter_.envCutoff > 0.0f ? filter_.envCutoff : filter_.cutoff;
            // Even in pitch: the cutoff moves along the envelope on a log scale.
            lowPass_.Tune(filter_.cutoff * std::pow(top / filter_.cutoff, envelope));
        }
        return lowPass_(x);
    }

private:
    LayerFilter filter_;
    LowPass lowPass_;
};

double Wrap(double phase) { return phase >= 1.0 ? phase - 1.0 : phase; }

// The step a naive wave takes at a wrap, smoothed over one sample each side (polyBLEP):
// what keeps saw and square waves from aliasing.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Waveforms of a phase in [0, 1) advancing `dt` per sample, each starting at 0 or its top
// so the attack stays clean.
double Wave(Waveform wave, double phase, double dt) {
    switch (wave) {
        case Waveform::Sine: return std::sin(float(kTwoPi * phase));  // float precision is plenty here
        case Waveform::Square:
            return (phase < 0.5 ? 1.0 : -1.0) + Blep(phase, dt) - Blep(Wrap(phase + 0.5), dt);
        case Waveform::Saw: {
            const double p = Wrap(phase + 0.5);
            return 2.0 * p - 1.0 - Blep(p, dt);
        }
        case Waveform::Triangle: return 1.0 - 4.0 * std::abs(Wrap(phase + 0.25) - 0.5);
    }
    return 0.0;
}

// Per-sample factor that takes `from` to `to` over `count` samples, evenly in pitch.
double SweepStep(double from, double to, size_t count) {
    return (from > 0.0 && to > 0.0 && to != from && count > 1) ? std::pow(to / from, 1.0 / double(count - 1)) : 1.0;
}

void RenderTone(float* out, int rate, const ClipLayer& layer, const Voice& v) {
    const double step = SweepStep(v.from, v.to, v.count);
    const double dt = 1.0 / rate;
    const EnvelopeShape envelope(layer.envelope, v.count * dt);
    LayerLowPass filter(layer.filter, rate);
    const bool vibrato = layer.vibratoRate > 0.0f && layer.vibratoDepth > 0.0f;
    const bool detuned = layer.detune != 0.0f;
    const double spread = std::exp2(layer.detune / 1200.0);
    const double voices = detuned ? 0.5 : 1.0;
    double frequency = v.from;
    double phase = 0.0, phase2 = 0.0, wobble = 1.0;
    for (size_t i = 0; i < v.count; ++i) {
        const double t = double(i) * dt;
        // Vibrato is slow: a new depth every few samples is plenty.
        if (vibrato && i % kFilterUpdate == 0)
            wobble = std::exp2(layer.vibratoDepth / 12.0 * std::sin(kTwoPi * layer.vibratoRate * t));
        const double f = frequency * wobble;
        const double inc = std::min(f * dt, 0.5);
        double x = Wave(layer.wave, phase, inc);
        if (detuned) x += Wave(layer.wave, phase2, std::min(inc * spread, 0.5));
        const double level = envelope.Level(t);
        x *= voices;
        if (filter.On()) x = filter(x, i, level);
        out[i] += static_cast<float>(x * level * v.gain);
        phase = Wrap(phase + inc);
        if (detuned) phase2 = Wrap(phase2 + std::min(inc * spread, 0.5));
        frequency *= step;
    }
}

void RenderNoise(float* out, int rate, const ClipLayer& layer, const Voice& v) {
    std::mt19937 random(v.seed);  // the engine's output is fixed by the standard, unlike the distributions
    const double step = std::pow(SweepStep(v.from, v.to, v.count), double(kFilterUpdate));
    const double dt = 1.0 / rate;
    const EnvelopeShape envelope(layer.envelope, v.count * dt);
    LayerLowPass filter(layer.filter, rate);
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
        const double level = envelope.Level(double(i) * dt);
        if (filter.On()) x = filter(x, i, level);
        out[i] += static_cast<float>(x * level * v.gain);
    }
}

void RenderEngine(float* out, int rate, const ClipLayer& layer, const Voice& v) {
    const std::vector<float> sound = EngineTone::Render(layer.engine, rate, v.count, v.seed);
    const EnvelopeShape envelope(layer.envelope, double(v.count) / rate);
    LayerLowPass filter(layer.filter, rate);
    for (size_t i = 0; i < v.count; ++i) {
        const double level = envelope.Level(double(i) / rate);
        double x = sound[i];
        if (filter.On()) x = filter(x, i, level);
        out[i] += static_cast<float>(x * level * v.gain);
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

// One sound of one layer, placed in the clip.
struct Placed {
    const ClipLayer* layer;
    Voice voice;
};

std::vector<Placed> AllVoices(const ClipRecipe& recipe, size_t total) {
    const auto spans = recipe.LayerSpans();
    std::vector<Placed> all;
    for (size_t i = 0; i < recipe.layers.size(); ++i)
        for (const Voice& v : Voices(recipe.layers[i], spans[i], total, recipe.sampleRate))
            all.push_back({&recipe.layers[i], v});
    std::stable_sort(all.begin(), all.end(), [](const Placed& a, const Placed& b) { return a.voice.first < b.voice.first; });
    return all;
}

// Adds the sound to `out`, which holds the clip's samples from `base` on.
void RenderInto(float* out, size_t base, int rate, const Placed& p) {
    float* at = out + (p.voice.first - base);
    switch (p.layer->kind) {
        case LayerKind::Tone: RenderTone(at, rate, *p.layer, p.voice); break;
        case LayerKind::Noise: RenderNoise(at, rate, *p.layer, p.voice); break;
        case LayerKind::Engine: RenderEngine(at, rate, *p.layer, p.voice); break;
    }
}

// A loop starts as if it had just gone round: its last seconds, as long as the room rings,
// are run through the room first.
void WarmWithEnd(ClipRoom& room, const std::vector<Placed>& voices, size_t total, int rate) {
    const size_t warm = std::min(total, size_t(std::ceil(room.RingSeconds() * rate)));
    const size_t from = total - warm;
    size_t start = from;
    for (const Placed& p : voices)
        if (p.voice.first + p.voice.count > from) start = std::min(start, p.voice.first);
    std::vector<float> end(total - start, 0.0f);
    for (const Placed& p : voices)
        if (p.voice.first + p.voice.count > from && p.voice.count > 0) RenderInto(end.data(), start, rate, p);
    room.Warm(end.data() + (from - start), warm);
}

// About a second of samples, a whole number of the store's blocks.
constexpr size_t kChunk = 48 * ClipPcm::kBlock;

}  // namespace

AudioClip ClipSynth::Synthesize(const ClipRecipe& recipe) {
    return AudioClip(recipe.name, recipe.sampleRate, RenderPcm(recipe), recipe.loop);
}

size_t ClipSynth::SampleCount(const ClipRecipe& recipe) {
    if (recipe.sampleRate <= 0) throw std::invalid_argument("sampleRate: must be above 0");
    return static_cast<size_t>(std::llround(recipe.TotalLength() * recipe.sampleRate));
}

std::vector<float> ClipSynth::Render(const ClipRecipe& recipe) { return RenderPcm(recipe).Floats(); }

ClipPcm ClipSynth::RenderPcm(const ClipRecipe& recipe) {
    const int rate = recipe.sampleRate;
    const size_t total = SampleCount(recipe);
    const std::vector<Placed> voices = AllVoices(recipe, total);
    ClipRoom room(rate, recipe.space);
    if (recipe.loop && room.Active()) WarmWithEnd(room, voices, total, rate);
    ClipPcm pcm;
    pcm.Reserve(total);
    // A second at a time: each sound is rendered whole into the window when its chunk comes,
    // and a chunk is stored once every sound starting in it is in.
    std::vector<float> window;
    size_t next = 0;
    for (size_t base = 0; base < total;) {
        const size_t end = std::min(total, base + kChunk);
        for (; next < voices.size() && voices[next].voice.first < end; ++next) {
            const Voice& v = voices[next].voice;
            if (v.count == 0) continue;
            window.resize(std::max(window.size(), v.first + v.count - base), 0.0f);
            RenderInto(window.data(), base, rate, voices[next]);
        }
        window.resize(std::max(window.size(), end - base), 0.0f);
        room.Process(window.data(), end - base);
        pcm.Append(window.data(), end - base);
        window.erase(window.begin(), window.begin() + std::ptrdiff_t(end - base));
        base = end;
    }
    const float peak = pcm.Peak();
    pcm.Scale((recipe.normalize && peak > 0.0f) ? recipe.gain / peak : recipe.gain);
    return pcm;
}

}  // namespace rr
