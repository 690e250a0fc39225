#pragma once

#include "audio/AudioClipsType.hpp"
#include "platform/core/Component.hpp"
#include "platform/sound/AudioSource.hpp"

namespace rr {

// The classic generation's sound manager: one looping music track and numbered effects,
// with volumes stored as on/off values.
class MasterSoundManager : public Component {
public:
    static inline thread_local MasterSoundManager* Instance = nullptr;

    AudioSource* MusicSource = nullptr;
    AudioSource* SFXSoundSource = nullptr;

    float PP_MusicVolume() const;
    void SetPP_MusicVolume(float value);
    float PP_SoundVolume() const;
    void SetPP_SoundVolume(float value);

    void PlaySFX(AudioClipsType audioClip);
    void PlayGameMusic();
    void InitializeSound();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
