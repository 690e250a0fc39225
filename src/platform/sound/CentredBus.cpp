/*
 * Mixes centred voices into a stereo buffer in software, one head per pool voice. Follow creates
 * or updates a head from the pool's voice, Render adds its samples and moves it on, and End
 * removes it. Render ramps from the last gain to the target set by Follow, so Follow should run
 * before the block it is meant to affect.
 */
#include "platform/sound/CentredBus.hpp"

#include <algorithm>
#include <cmath>

#include "platform/sound/AudioClip.hpp"

namespace rr {
namespace {

// Pausing holds a voice silent in its place.
bool Holding(const VoicePool::Voice& v) { return !v.ending && v.fadeTarget <= 0.0f && v.fade <= 0.0f; }

// A little more than the longest fade out.
constexpr double kTailSeconds = VoicePool::kCrossfadeSeconds * 1.1;

}  // namespace

void CentredBus::KeepTail(Head& h) {
    const size_t count = h.pcm->Size();
    const auto from = size_t(h.at);
    // Pitch above 1 uses up samples faster, so the stretch grows with it. The 2 extra samples
    // cover the fractional start and the neighbour that Sample blends in.
    size_t length = size_t(kTailSeconds * std::max(1.0f, h.pitch) * h.clip->SampleRate()) + 2;
    // A clip that does not loop has nothing after its end; a position already past it gives an
    // empty tail, which Render skips.
    if (!h.loop) length = std::min(length, count - std::min(from, count));
    std::vector<float> tail(length);
    // The modulo carries a looping clip across its seam, so the copy can then play straight
    // through without looping.
    for (size_t i = 0; i < length; ++i) tail[i] = h.pcm->At((from + i) % count);
    h.pcm = std::make_shared<const ClipPcm>(tail);
    // Keeps only the fraction, as the copy begins at the whole sample: 1000.25 becomes 0.25.
    h.at -= double(from);
    h.loop = false;
    h.tail = true;
}

bool CentredBus::Follow(const VoicePool::Voice& voice, float gain) {
    auto head = std::find_if(heads_.begin(), heads_.end(), [&](const Head& h) { return h.voice == voice.id; });
    const bool started = head == heads_.end();
    if (started) {
        // Never rendered here, on the sound thread, where a background can make it.
        if (!voice.want.clip->Ready() && AudioClip::PrepareOnPlay()) return false;
        Head h;
        h.voice = voice.id;
        h.clip = voice.want.clip;
        h.pcm = h.clip->Pcm();
        const double count = double(h.pcm->Size());
        h.at = std::max(0.0, voice.time * h.clip->SampleRate());
        if (voice.want.loop && count > 0.0) h.at = std::fmod(h.at, count);
        h.gain = gain;  // a voice starts at its own fade, not from silence
        heads_.push_back(std::move(h));
        head = heads_.end() - 1;
    }
    head->target = gain;
    head->pitch = std::max(0.0f, voice.want.pitch);
    head->holding = Holding(voice);
    // A tail must keep loop off and must not be cut a second time, since its position now counts
    // from the start of the copy.
    if (head->tail) return started;
    head->loop = voice.want.loop;
    if (voice.ending && voice.gentle && head->pcm->Size() > 0) KeepTail(*head);
    return started;
}

std::shared_ptr<const AudioClip> CentredBus::End(std::uint64_t voice) {
    auto head = std::find_if(heads_.begin(), heads_.end(), [&](const Head& h) { return h.voice == voice; });
    if (head == heads_.end()) return nullptr;
    auto clip = head->clip;
    heads_.erase(head);
    return clip;
}

bool CentredBus::Plays(const std::shared_ptr<const AudioClip>& clip) const {
    // Compares the clip and not the samples, so a voice fading out on its tail still counts as
    // playing its clip.
    return std::any_of(heads_.begin(), heads_.end(), [&](const Head& h) { return h.clip == clip; });
}

// Blends the two nearest samples by distance: position 10.25 gives three quarters of sample 10 and
// one quarter of sample 11. Past the end a loop wraps to the start, while other sounds blend into
// silence.
float CentredBus::Sample(const Head& head, double at) const {
    const size_t count = head.pcm->Size();
    auto i = size_t(at);
    if (i >= count) {
        if (!head.loop) return 0.0f;
        i %= count;
    }
    const float a = head.pcm->At(i);
    const double frac = at - std::floor(at);
    if (frac == 0.0) return a;
    size_t j = i + 1;
    if (j >= count) {
        if (!head.loop) return a * float(1.0 - frac);
        j = 0;
    }
    return a + (head.pcm->At(j) - a) * float(frac);
}

void CentredBus::Render(float* out, int frames, int rate) {
    for (Head& h : heads_) {
        const double count = double(h.pcm->Size());
        if (count <= 0.0) continue;
        if (h.holding) {
            // The position stays put, and a gain of 0 makes the voice rise from silence when it
            // resumes.
            h.gain = 0.0f;
            continue;
        }
        // Clip samples per output frame: a 24000 Hz clip at pitch 1 into 48000 Hz output steps by
        // 0.5.
        const double step = double(h.pitch) * h.clip->SampleRate() / rate;
        for (int f = 0; f < frames; ++f) {
            // With f + 1 the last frame lands exactly on the target: from 0 to 1 over 4 frames
            // gives 0.25, 0.5, 0.75 and 1.
            const float g = (h.gain + (h.target - h.gain) * float(f + 1) / float(frames)) * pan_;
            const float x = Sample(h, h.at) * g;
            out[2 * f] += x;
            out[2 * f + 1] += x;
            h.at += step;
            if (h.loop && h.at >= count) h.at -= count;
        }
        h.gain = h.target;
    }
}

}  // namespace rr
