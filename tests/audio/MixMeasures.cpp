#include "audio/MixMeasures.hpp"

#include <algorithm>
#include <cmath>
#include <ebur128.h>
#include <limits>
#include <memory>

namespace rr::mixtest {
namespace {

// What follows the edge of a content sound is at most this far under it (34 dB).
constexpr float kContentUnderEdge = 0.02f;

using Meter = std::unique_ptr<ebur128_state, void (*)(ebur128_state*)>;

Meter MakeMeter(int rate, int mode) {
    return Meter(ebur128_init(2, unsigned(rate), mode), [](ebur128_state* s) { ebur128_destroy(&s); });
}

// Mean square of the curvature over [from, to): the sound's high-frequency energy there.
double HighEnergy(const std::vector<float>& curve, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t n = from; n < to; ++n) sum += double(curve[n]) * curve[n];
    return sum / double(std::max<size_t>(1, to - from));
}

// Whether the edge at `i` opens a sound of the content (a clap, a crash, a hit): broad high
// frequencies that go on for milliseconds after it, 6 dB or more above those of the 10 ms
// before, and not far under the edge itself. A cut or a jump in a wave is over within a few
// samples, and what follows it is the sound that was there before.
bool StartsContent(const std::vector<float>& curve, size_t i, size_t side, float spike) {
    const size_t settle = side / 20;  // half a millisecond: the edge and its ringing
    const size_t to = std::min(curve.size(), i + settle + side / 2);
    if (i + settle >= to) return false;
    const double before = HighEnergy(curve, i - side, i - settle);
    const double after = HighEnergy(curve, i + settle, to);
    const double floor = double(kContentUnderEdge * spike) * (kContentUnderEdge * spike);
    return after > 4.0 * before && after > floor;
}

}  // namespace

size_t Render::FrameAt(double seconds) const {
    return std::min(Frames(), size_t(std::max(0.0, seconds) * rate));
}

double IntegratedLufs(const Render& render, double from, double to) {
    const size_t a = render.FrameAt(from), b = render.FrameAt(to);
    Meter meter = MakeMeter(render.rate, EBUR128_MODE_I);
    ebur128_add_frames_float(meter.get(), render.samples.data() + 2 * a, b - a);
    double lufs = -std::numeric_limits<double>::infinity();
    ebur128_loudness_global(meter.get(), &lufs);
    return lufs;
}

double LoudestMomentaryLufs(const Render& render, double from, double to) {
    Meter meter = MakeMeter(render.rate, EBUR128_MODE_M);
    const size_t step = size_t(render.rate / 10);
    double loudest = -std::numeric_limits<double>::infinity();
    for (size_t at = render.FrameAt(from), end = render.FrameAt(to); at < end; at += step) {
        ebur128_add_frames_float(meter.get(), render.samples.data() + 2 * at, std::min(step, end - at));
        double m = 0.0;
        if (ebur128_loudness_momentary(meter.get(), &m) == EBUR128_SUCCESS) loudest = std::max(loudest, m);
    }
    return loudest;
}

double TruePeakDb(const Render& render) {
    Meter meter = MakeMeter(render.rate, EBUR128_MODE_TRUE_PEAK);
    ebur128_add_frames_float(meter.get(), render.samples.data(), render.Frames());
    double peak = 0.0;
    for (unsigned c = 0; c < 2; ++c) {
        double p = 0.0;
        ebur128_true_peak(meter.get(), c, &p);
        peak = std::max(peak, p);
    }
    return 20.0 * std::log10(std::max(peak, 1e-12));
}

size_t ClippedSamples(const Render& render) {
    return size_t(std::count_if(render.samples.begin(), render.samples.end(),
                                [](float s) { return std::abs(s) >= 0.999f; }));
}

size_t Clicks(const Render& render, double from, double to) { return ClickTimes(render, from, to).size(); }

std::vector<double> ClickTimes(const Render& render, double from, double to) {
    const size_t a = std::max<size_t>(render.FrameAt(from), 2), b = render.FrameAt(to);
    if (b <= a + 2) return {};
    const size_t count = b - a;
    constexpr size_t kBlock = 48;                      // 1 ms at 48 kHz
    const size_t reach = size_t(render.rate / 20) / kBlock;  // 50 ms either side, in blocks
    std::vector<size_t> found;
    for (int c = 0; c < 2; ++c) {
        const float* s = render.samples.data();
        std::vector<float> curve(count);
        std::vector<float> blockMax(count / kBlock + 1, 0.0f);
        for (size_t n = a; n < b; ++n) {
            const float d2 = std::abs(s[2 * n + c] - 2.0f * s[2 * (n - 1) + c] + s[2 * (n - 2) + c]);
            curve[n - a] = d2;
            blockMax[(n - a) / kBlock] = std::max(blockMax[(n - a) / kBlock], d2);
        }
        const size_t side = size_t(render.rate / 100);
        bool opened = false;
        size_t openedAt = 0;
        for (size_t i = side; i + side < count; ++i) {
            const float spike = curve[i];
            if (spike < 0.05f) continue;
            // A sharp edge that the sound has again and again (a buzzy wave) is the sound itself;
            // a click stands out from everything round it.
            const size_t block = i / kBlock;
            float around = 0.0f;
            for (size_t k = block > reach ? block - reach : 0; k <= std::min(blockMax.size() - 1, block + reach); ++k)
                if (k + 1 < block || k > block + 1) around = std::max(around, blockMax[k]);
            if (spike < 2.0f * around) continue;
            // The edges inside the first 10 ms of a sound that opened are that sound's own.
            if (opened && i < openedAt + side) continue;
            if (StartsContent(curve, i, side, spike)) {
                opened = true;
                openedAt = i;
                continue;
            }
            found.push_back(i);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<double> times;
    size_t last = 0;
    for (size_t i : found) {
        if (!times.empty() && i < last + size_t(render.rate / 100)) continue;
        times.push_back(double(a + i) / render.rate);
        last = i;
    }
    return times;
}

double SideToMidDb(const Render& render, double from, double to) {
    double side = 0.0, mid = 0.0;
    for (size_t n = render.FrameAt(from), end = render.FrameAt(to); n < end; ++n) {
        const double l = render.samples[2 * n], r = render.samples[2 * n + 1];
        side += (l - r) * (l - r);
        mid += (l + r) * (l + r);
    }
    if (side <= 0.0) return -std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(side / std::max(mid, 1e-30));
}

}  // namespace rr::mixtest
