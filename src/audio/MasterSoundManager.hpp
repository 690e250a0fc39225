#pragma once

#include <memory>
#include <vector>

#include "audio/AudioClipsType.hpp"
#include "platform/core/Component.hpp"
#include "platform/sound/AudioClip.hpp"
#include "platform/sound/AudioSource.hpp"

namespace rr {

class Scene;
class SceneObject;

// The classic game's music and sound effects, the simpler twin of SoundManager: one
// looping game track, numbered effects one at a time, and two volumes kept in the save file
// as on/off values. Each classic scene that plays sound holds its own; Instance is the one
// created last. The volumes are applied to the sources once, when it is created: the
// classic toggles store a new value and set the sources' volumes themselves, so the setters
// here only store. Effects play even at volume 0 (silently).
class MasterSoundManager : public Component {
public:
    static inline thread_local MasterSoundManager* Instance = nullptr;

    static constexpr const char* kMusicVolumeKey = "GameMusicVolume";
    static constexpr const char* kSoundVolumeKey = "GameSoundVolume";
    static constexpr float kDefaultStoredVolume = 1.0f;

    // The two sources, on the manager's child objects "MusicSource" and "SFXSoundSource"
    // unless given before it is created.
    AudioSource* MusicSource = nullptr;
    AudioSource* SFXSoundSource = nullptr;
    // The clips; AllGameAudioClips' unless given before it is created.
    std::shared_ptr<const AudioClip> GameMusic;
    std::vector<std::shared_ptr<const AudioClip>> SFXAudios;  // indexed by AudioClipsType

    // The effects source plays SFXAudios[audioClip], cutting off the effect that was
    // playing. A value with no clip (13, 14, out of range, or a set without sound) gets one
    // error line and plays nothing.
    void PlaySFX(AudioClipsType audioClip);
    void PlaySFX(int audioClip);
    // The by-number form, which controls and scripts call as "MasterSoundManager.PlaySFX".
    static constexpr void (MasterSoundManager::*kPlaySFXByNumber)(int) = &MasterSoundManager::PlaySFX;
    // The music source plays GameMusic, looping, whatever its volume.
    void PlayGameMusic();
    // The sources' volumes := the stored volumes.
    void InitializeSound();

    // Read from and written to the save file (default 1); setting touches no source.
    float PP_MusicVolume() const;
    void SetPP_MusicVolume(float value);
    float PP_SoundVolume() const;
    void SetPP_SoundVolume(float value);

    // Builds the object "MasterSoundManager" (under `parent`, or as a root of `scene`): its
    // music source "MusicSource" (category Music) and effects source "SFXSoundSource"
    // (category Effect) as children, then this component.
    static MasterSoundManager& AddTo(SceneObject& parent);
    static MasterSoundManager& AddTo(Scene& scene);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static MasterSoundManager& Build(SceneObject& object);
    // The source on the child object named `name`, if any.
    AudioSource* ChildSource(const char* name) const;
};

}  // namespace rr
