#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/sound/AudioClip.hpp"

namespace rr {

// The mix bus a source plays on: effects, music, the car's own sounds (engine, skids,
// boost) and the menus' clicks.
enum class SoundCategory { Effect, Music, Car, Ui };

// Plays a clip, in real time: sound goes on while the game's time scale is 0, and stops
// only while AudioListener is paused. Where sound is heard (AudioClip::PrepareOnPlay) a
// source has its clip synthesised as it starts, and a clip still being synthesised holds
// the source at its start, so a long track begins at its beginning once it is ready. It makes no sound itself; the face mixes the live
// sources (LiveSources) from their clip, position, volume and one-shots.
//
// Every Play of a source that is not music and every PlayOneShot is noted by clip name for the
// scenario runner (TakeStartedEffects). Disabling the source stops it; with playOnAwake it
// plays when it starts and whenever it is enabled again; a disabled source, or one on an
// inactive object, does not play.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float pitch = 1.0f;  // playback rate: 2 plays twice as fast
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    SoundCategory category = SoundCategory::Effect;

    // A sound played over the clip by PlayOneShot, until its own end.
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale;
        double time;
        std::uint64_t startFrame;
    };

    ~AudioSource() override;

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    // A share of the volume that the source's owner sets apart from it, 0..1: where the
    // volume follows a setting (the player's sound setting) and the owner blends several
    // sources on top of it (an engine's rpm bands). The mixer applies both (MixVolume).
    float LayerGain() const { return layerGain_; }
    void SetLayerGain(float gain);

    // From the start of `clip` (again, if it was playing or paused).
    void Play();
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    // Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // Ends the clip and the one-shots; the position goes back to 0.
    void Stop();
    // The clip or a one-shot is sounding (false while paused).
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Seconds into the clip.
    float PlaybackTime() const { return static_cast<float>(time_); }
    void SetPlaybackTime(float seconds);
    const std::vector<OneShot>& OneShots() const { return oneShots_; }
    // What the mixer applies: the volume times the layer gain and the listener's volume, 0
    // when muted.
    float MixVolume() const;

    // Clip names of the effects started since the last take, oldest first; past
    // kStartedLimit names the older half is forgotten.
    static constexpr size_t kStartedLimit = 1000;
    static std::vector<std::string> TakeStartedEffects();
    // Every source that is created and not yet destroyed, in creation order.
    static const std::vector<AudioSource*>& LiveSources();
    // The first music source that is playing, else the first music source, else nullptr.
    static AudioSource* MusicSource();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Unregister();
    // Moves `time` on by `dt`; false once a non-looping sound has ended.
    static bool Advance(double& time, double dt, const AudioClip& clip, bool loop);

    float volume_ = 1.0f;
    float layerGain_ = 1.0f;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
    std::uint64_t startFrame_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace rr
