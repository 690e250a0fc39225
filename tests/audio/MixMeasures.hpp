#pragma once

#include <string>
#include <vector>

namespace rr::mixtest {

// A stereo render: interleaved samples at `rate`.
struct Render {
    int rate = 0;
    std::vector<float> samples;
    size_t Frames() const { return samples.size() / 2; }
    size_t FrameAt(double seconds) const;
};

// EBU R 128 integrated loudness of [from, to) seconds, in LUFS.
double IntegratedLufs(const Render& render, double from, double to);
// The loudest momentary (400 ms) loudness in [from, to), in LUFS.
double LoudestMomentaryLufs(const Render& render, double from, double to);
// The true peak of the whole render, in dBTP.
double TruePeakDb(const Render& render);
// Samples at or beyond full scale.
size_t ClippedSamples(const Render& render);
// Clicks: a sample whose curvature stands far above the sound round it, unless it opens a
// sound of the content (a transient: broad high frequencies going on for milliseconds after
// it, well above those before). Several within 10 ms count once.
size_t Clicks(const Render& render, double from, double to);
// Where they are, in seconds.
std::vector<double> ClickTimes(const Render& render, double from, double to);
// How much left and right differ in [from, to): the side's power against the mid's, in dB
// (-inf when both channels are the same).
double SideToMidDb(const Render& render, double from, double to);

}  // namespace rr::mixtest
