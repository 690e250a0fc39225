#pragma once

#include <functional>
#include <memory>

#include "audio/AudioClipType.hpp"
#include "audio/S_AllAudioClips.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"
#include "platform/sound/AudioSource.hpp"

namespace rr {

class Scene;

// The game's music and sound effects. It lives in the persistent scene, so one instance
// serves the menu, the gameplay scene and every level: it owns the music source and the
// effects source, keeps the player's two volumes in the save file, picks the menu track or
// the next gameplay track, and fades the music around scene changes and level events.
class SoundManager : public Component {
public:
    static inline thread_local SoundManager* Instance = nullptr;

    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr const char* kSFXVolumeKey = "SFXVolume";
    static constexpr float kDefaultStoredVolume = 1.0f;
    static constexpr float kMusicRiseSeconds = 5.0f;
    static constexpr float kMusicFallSeconds = 3.0f;

    // Whether a main menu is present: the menu side sets it to
    // `[] { return MainMenu::Instance != nullptr; }`. Music chosen in the menu is always the
    // menu track; elsewhere the gameplay tracks take turns. Unset, no menu is present.
    static inline thread_local std::function<bool()> MainMenuPresent;

    // The two sources, on the manager's own objects.
    AudioSource* MusicSource = nullptr;
    AudioSource* SFXSource = nullptr;
    // The clip set; the game's S_AllAudioClips unless one is given before the first frame.
    std::shared_ptr<const S_AllAudioClips> audioClips;

    float musicVolume = 0.5f;  // replaced by the stored value before the first frame
    float sfxVolume = 1.0f;    // likewise
    // Whether the car's own sounds may play (the vehicle controller reads it).
    bool PlayCarSounds = true;
    int currentMusicTrack = 0;
    int totalMusicClips = 0;
    // The fade in progress; at most one.
    RoutineHandle LerpVolumeRoutine;

    // Volumes 0..1. A value outside that range (or not a number) is ignored.
    float MusicVolume() const { return musicVolume; }
    void SetMusicVolume(float value);
    float SFXVolume() const { return sfxVolume; }
    void SetSFXVolume(float value);
    // Volume of the car's own sounds: half the effects volume.
    float CarSFX() const { return sfxVolume / CarSFXDivisionFactor(); }
    static constexpr float CarSFXDivisionFactor() { return 2.0f; }

    // One effect at a time: a new one cuts off the one playing. Unknown types are ignored.
    void PlaySFX(AudioClipType audioClipType);
    // One of the clip set's MoreClips, over the effect that is playing (nothing for a name
    // the set does not have, or with the effects volume at 0).
    void PlayMore(const std::string& name, float volumeScale = 1.0f);

    void PlayMusic();
    void PlayMusicSmooth();
    void PauseMusic();
    void PauseMusicSmooth();
    // Fades the music in again; a paused track goes on from where it was paused.
    void ResumeMusic();

    // The fade: each frame the volume moves a growing share of the way from its current level
    // towards `b` (it is never snapped to `b`), in scaled time. Without `playAudioSource`
    // the source is stopped at the end.
    Routine LerpVolume(float a, float b, float seconds, AudioSource* audioSource, bool playAudioSource);

    // Builds the sound manager's object "SoundManager" (under `parent`, or as a root of
    // `scene`): this component with its music source ("MusicSource", category Music,
    // looping) and effects source ("SFXSource", category Effect) on child objects, and
    // TouchAudio beside it.
    static SoundManager& AddTo(SceneObject& parent);
    static SoundManager& AddTo(Scene& scene);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override;

private:
    static SoundManager& Build(SceneObject& object);
    const S_AllAudioClips& Clips();
    void ChooseTrack();
    void StartFade(float a, float b, float seconds, AudioSource* audioSource, bool playAudioSource);
};

}  // namespace rr
