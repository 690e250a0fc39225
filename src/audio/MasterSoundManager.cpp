#include "audio/MasterSoundManager.hpp"

#include "platform/store/PreferenceStore.hpp"

namespace rr {

float MasterSoundManager::PP_MusicVolume() const { return PreferenceStore::GetFloat("GameMusicVolume", 1.0f); }
void MasterSoundManager::SetPP_MusicVolume(float value) { PreferenceStore::SetFloat("GameMusicVolume", value); }
float MasterSoundManager::PP_SoundVolume() const { return PreferenceStore::GetFloat("GameSoundVolume", 1.0f); }
void MasterSoundManager::SetPP_SoundVolume(float value) { PreferenceStore::SetFloat("GameSoundVolume", value); }

void MasterSoundManager::PlaySFX(AudioClipsType) {}
void MasterSoundManager::PlayGameMusic() {}

void MasterSoundManager::InitializeSound() {
    if (MusicSource) MusicSource->SetVolume(PP_MusicVolume());
    if (SFXSoundSource) SFXSoundSource->SetVolume(PP_SoundVolume());
}

void MasterSoundManager::OnCreated() {
    Instance = this;
    InitializeSound();
}

void MasterSoundManager::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace rr
