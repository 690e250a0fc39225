#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace rr::test {

// The power of one frequency in a stretch of samples (a Goertzel filter over a Hann window),
// for checks of what a sound holds without an FFT library.
inline double PowerAt(const std::vector<float>& s, int rate, double hz, size_t from = 0, size_t count = 8192) {
    count = std::min(count, s.size() - std::min(from, s.size()));
    const double w = 2.0 * std::numbers::pi * hz / rate;
    const double k = 2.0 * std::cos(w);
    double a = 0.0, b = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(count - 1));
        const double x = s[from + i] * hann + k * a - b;
        b = a;
        a = x;
    }
    return (a * a + b * b - k * a * b) / (double(count) * double(count));
}

inline double Decibels(double power, double reference) { return 10.0 * std::log10(power / reference); }

// The strongest frequency between `low` and `high` Hz, in steps of `step`.
inline double PeakFrequency(const std::vector<float>& s, int rate, double low, double high, double step,
                            size_t count = 48000) {
    double best = low, most = -1.0;
    for (double hz = low; hz <= high; hz += step) {
        const double p = PowerAt(s, rate, hz, 0, count);
        if (p > most) most = p, best = hz;
    }
    return best;
}

}  // namespace rr::test
