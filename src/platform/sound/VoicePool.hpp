#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound/MixScene.hpp"

namespace rr {

// The voices the mixer plays: at most kMaxVoices of the requested clips, the most important
// first (by bus, then by how loud they are heard), each following its source's place in the
// clip. Nothing starts or ends with a step: a voice that stops, is stolen, is replaced by a
// jump elsewhere in its clip, or is paused fades out over kFadeSeconds, and one that starts
// in the middle of its clip fades in.
//
// Music changes gently instead: a track that stops or gives way to another fades out over
// kCrossfadeSeconds, and one that starts while another is fading out (or comes in the
// middle of itself) fades in over the same time, the two at equal power, so a change of
// screen overlaps the old track and the new. Pausing, and a source jumping within its
// track, still fade music over kFadeSeconds.
class VoicePool {
public:
    static constexpr int kMaxVoices = 32;
    static constexpr double kFadeSeconds = 0.01;
    static constexpr double kCrossfadeSeconds = 2.0;
    // A source this far (in either direction round a loop) from where its voice plays has
    // been moved: the voice is replaced.
    static constexpr double kResyncSeconds = 0.12;

    struct Voice {
        std::uint64_t id = 0;      // unique over the pool's life
        VoiceRequest want;         // the latest request it follows
        double time = 0.0;         // where it plays in its clip
        float fade = 0.0f;         // 0..1, its fade in or out now
        float fadeTarget = 1.0f;
        bool ending = false;       // fading out, then gone
        bool playedOut = false;    // reached the end of a clip that does not loop
        bool gentle = false;       // music coming in or going out: fading over kCrossfadeSeconds

        // The share of its level heard now: music follows an equal-power curve, so two tracks
        // crossing keep the loudness of one.
        float Level() const;
    };

    // Takes one frame's requests. While paused every voice fades out and holds its place.
    void Update(const std::vector<VoiceRequest>& requests, bool paused);
    // Moves the voices on by `frames` at `rate`; voices faded out or played out leave the pool.
    void Advance(int frames, int rate);
    const std::vector<Voice>& Voices() const { return voices_; }
    // Voices that left since the last take: those played out are still ringing their last
    // samples and may be left to finish; the others are silent.
    std::vector<Voice> TakeGone();

    // How much a request matters when voices run short.
    static float Priority(const VoiceRequest& request, const ListenerPose& listener);
    void SetListener(const ListenerPose& listener) { listener_ = listener; }

    // Seconds from `from` to `to` in a clip of `length`, the short way round when it loops.
    static double Distance(double from, double to, double length, bool loop);

private:
    Voice* Following(const VoiceRequest& request);
    // `jump`: the source moved within its clip, which fades quickly even for music.
    void Start(const VoiceRequest& request, bool jump);
    void End(Voice& voice, bool jump);
    bool MusicFadingOut() const;

    std::vector<Voice> voices_;
    std::vector<Voice> gone_;
    ListenerPose listener_;
    std::uint64_t nextId_ = 1;
    bool paused_ = false;
};

}  // namespace rr
