#include "platform/sound/EngineTone.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace rr {
namespace {

constexpr size_t kTable = 4096;  // one engine cycle
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Engines are played up to about this much above the rpm they were made at; harmonics
// that would pass the top of the band when pitched up are left out.
constexpr double kPitchHeadroom = 1.8;

class Dice {
public:
    explicit Dice(std::uint32_t seed) : random_(seed) {}
    double Centered() { return double(random_() >> 8) / double(1u << 24) - 0.5; }  // -0.5 .. 0.5

private:
    std::mt19937 random_;
};

struct Firing {
    double at;  // share of the cycle
    double strength;
};

std::vector<Firing> Firings(const EngineVoice& e, Dice& dice) {
    std::vector<Firing> firings;
    for (int k = 0; k < e.cylinders; ++k) {
        const double even = double(k) / e.cylinders;
        const double at = e.firing.empty() ? even : e.firing[size_t(k)];
        // Cylinders never match exactly: their unevenness is what gives an engine its lope.
        firings.push_back({at + e.roughness * 0.02 * dice.Centered(), 1.0 + e.roughness * 0.7 * dice.Centered()});
    }
    return firings;
}

// How loud the harmonic at `hz` comes out of the pulses' shape and the exhaust.
double PulseShape(const EngineVoice& e, double firingHz, double hz) {
    const double corner = firingHz * (1.5 + 7.0 * e.brightness * (0.35 + 0.65 * e.load));
    const double rolloff = 1.0 / std::sqrt(1.0 + std::pow(hz / corner, 4.0));
    const double pipe = 160.0 + 500.0 * e.brightness;  // the exhaust's resonance
    const double bump = 1.0 + 1.2 * std::exp(-std::pow((hz - pipe) / (0.6 * pipe), 2.0));
    return rolloff * bump;
}

// One engine cycle, from its harmonics (each a rotating phasor, so no sine per point).
std::vector<float> CycleTable(const EngineVoice& e, int rate, const std::vector<Firing>& firings) {
    const double cycleHz = EngineTone::CycleHz(e.rpm);
    const double firingHz = cycleHz * e.cylinders;
    const double top = std::min(rate * 0.45 / kPitchHeadroom, 16000.0);
    const size_t harmonics = std::min(kTable / 2 - 1, size_t(top / cycleHz));
    std::vector<double> table(kTable, 0.0);
    for (size_t n = 1; n <= harmonics; ++n) {
        std::complex<double> sum = 0.0;
        for (const Firing& f : firings) sum += f.strength * std::polar(1.0, -kTwoPi * double(n) * f.at);
        const std::complex<double> amplitude = sum * PulseShape(e, firingHz, double(n) * cycleHz);
        if (std::abs(amplitude) < 1e-6) continue;
        const std::complex<double> turn = std::polar(1.0, kTwoPi * double(n) / double(kTable));
        std::complex<double> phasor = amplitude;
        for (size_t j = 0; j < kTable; ++j) {
            table[j] += phasor.real();
            phasor *= turn;
        }
    }
    double peak = 1e-9;
    for (double v : table) peak = std::max(peak, std::abs(v));
    std::vector<float> out(kTable + 1);
    for (size_t j = 0; j < kTable; ++j) out[j] = float(table[j] / peak);
    out[kTable] = out[0];
    return out;
}

// How strongly the combustion is heard at each point of the cycle: a burst at each firing.
double Burst(const std::vector<Firing>& firings, int cylinders, double phase) {
    double level = 0.0;
    for (const Firing& f : firings) {
        double since = phase - f.at;
        since -= std::floor(since);
        level += std::exp(-since * cylinders * 8.0);
    }
    return std::min(level, 1.0);
}

}  // namespace

std::vector<float> EngineTone::Render(const EngineVoice& e, int rate, size_t count, std::uint32_t seed) {
    std::vector<float> out(count, 0.0f);
    if (count == 0) return out;
    Dice dice(seed);
    const std::vector<Firing> firings = Firings(e, dice);
    const std::vector<float> table = CycleTable(e, rate, firings);
    // A whole number of cycles in the rendering, so that it loops; a length of whole cycles
    // keeps the rpm exact, any other moves it to the nearest whole number of cycles.
    const size_t cycles = std::max<size_t>(1, size_t(std::llround(double(count) * CycleHz(e.rpm) / rate)));
    const double step = 1.0 / double(count);  // `phase` runs once over the rendering
    std::vector<double> sway(cycles);
    for (double& s : sway) s = 1.0 + e.roughness * 0.25 * dice.Centered();
    const double hiss = e.roughness * 0.35 * (0.4 + 0.6 * e.load);
    const double hissPole = 1.0 - std::exp(-kTwoPi * 3500.0 / rate);
    double filtered = 0.0, phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double cycle = phase * double(cycles);
        const size_t c = size_t(cycle) % cycles;
        const double within = cycle - std::floor(cycle);
        const double at = within * kTable;
        const size_t j = size_t(at);
        const double tone = table[j] + (table[j + 1] - table[j]) * (at - double(j));
        const double gain = sway[c] + (sway[(c + 1) % cycles] - sway[c]) * within;
        filtered += hissPole * (dice.Centered() * 2.0 - filtered);
        const double noise = filtered * hiss * (0.25 + Burst(firings, e.cylinders, within));
        out[i] = float(tone * gain + noise);
        phase += step;
    }
    return out;
}

}  // namespace rr
