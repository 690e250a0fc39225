/*
 * Plays the classic game's music and effects through two audio sources and keeps their volumes in
 * the save file. Creation fills in the sources and clips that were not given, binds the operations
 * and applies the stored volumes once. A later volume change reaches only the save file until
 * InitializeSound runs again. The live manager also answers when the car asks for the classic
 * sound setting.
 */
#include "audio/MasterSoundManager.hpp"

#include <optional>
#include <string>

#include "audio/AllGameAudioClips.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {
namespace {

// The car reads the classic sound setting from whichever classic manager is the live one.
std::optional<float> LiveClassicSoundSetting() {
    // Looked up on each call instead of being tied to one manager, so the hook stays usable after
    // a manager is destroyed and then yields no value.
    if (const MasterSoundManager* manager = MasterSoundManager::Instance) return manager->PP_SoundVolume();
    return std::nullopt;
}

}  // namespace

// Sources are found before InitializeSound at the end, which skips a source that is still null.
void MasterSoundManager::OnCreated() {
    Instance = this;
    StuntCar::ClassicSoundSetting = LiveClassicSoundSetting;
    if (!MusicSource) MusicSource = ChildSource("MusicSource");
    if (!SFXSoundSource) SFXSoundSource = ChildSource("SFXSoundSource");
    // Either one given counts as a complete set: with only GameMusic given, SFXAudios stays empty
    // and PlaySFX reports no clip for each number.
    if (!GameMusic && SFXAudios.empty()) {
        const auto clips = AllGameAudioClips::Instance();
        GameMusic = clips->GameMusic;
        SFXAudios = clips->SFXAudios;
    }
    Operations::Bind("MasterSoundManager.PlaySFX", this, kPlaySFXByNumber);
    Operations::Bind("MasterSoundManager.PlayGameMusic", this, &MasterSoundManager::PlayGameMusic);
    Operations::Bind("MasterSoundManager.InitializeSound", this, &MasterSoundManager::InitializeSound);
    // The name is that of the getter, but a call through it stores a value.
    Operations::Bind("MasterSoundManager.PP_MusicVolume", this, &MasterSoundManager::SetPP_MusicVolume);
    Operations::Bind("MasterSoundManager.PP_SoundVolume", this, &MasterSoundManager::SetPP_SoundVolume);
    InitializeSound();
}

void MasterSoundManager::OnDestroyed() {
    // When a newer manager has taken over Instance, the end of an older one must leave it alone.
    if (Instance == this) Instance = nullptr;
}

AudioSource* MasterSoundManager::ChildSource(const char* name) const {
    const SceneObject* child = Obj().Find(name);
    return child ? child->GetComponent<AudioSource>() : nullptr;
}

void MasterSoundManager::InitializeSound() {
    if (MusicSource) MusicSource->SetVolume(PP_MusicVolume());
    if (SFXSoundSource) SFXSoundSource->SetVolume(PP_SoundVolume());
}

void MasterSoundManager::PlayGameMusic() {
    if (!MusicSource) {
        Log::Error("MasterSoundManager.PlayGameMusic: no music source");
        return;
    }
    MusicSource->clip = GameMusic;
    MusicSource->Play();
    MusicSource->loop = true;
}

void MasterSoundManager::PlaySFX(AudioClipsType audioClip) { PlaySFX(static_cast<int>(audioClip)); }

void MasterSoundManager::PlaySFX(int audioClip) {
    // The bounds are tested before the index is used, and an entry inside the list may still be
    // null: with 13 entries, 12 reaches the null test while 13 and -1 stop at the bounds.
    const bool hasClip = audioClip >= 0 && audioClip < static_cast<int>(SFXAudios.size()) && SFXAudios[audioClip];
    if (!hasClip || !SFXSoundSource) {
        Log::Error("MasterSoundManager.PlaySFX: " + std::string(hasClip ? "no effects source" : "no clip") +
                   " for sound " + std::to_string(audioClip));
        return;
    }
    SFXSoundSource->clip = SFXAudios[audioClip];
    // Still one effect at a time, but the mix hears the menus' clicks as their own.
    const auto type = static_cast<AudioClipsType>(audioClip);
    // The category is set anew for each sound, since a click would otherwise leave Ui on the
    // shared source for the next effect.
    const bool click = type == AudioClipsType::ButtonPress || type == AudioClipsType::PlayAndStart ||
                       type == AudioClipsType::NextCar;
    SFXSoundSource->category = click ? SoundCategory::Ui : SoundCategory::Effect;
    SFXSoundSource->Play();
}

float MasterSoundManager::PP_MusicVolume() const {
    return PreferenceStore::GetFloat(kMusicVolumeKey, kDefaultStoredVolume);
}

void MasterSoundManager::SetPP_MusicVolume(float value) { PreferenceStore::SetFloat(kMusicVolumeKey, value); }

float MasterSoundManager::PP_SoundVolume() const {
    return PreferenceStore::GetFloat(kSoundVolumeKey, kDefaultStoredVolume);
}

void MasterSoundManager::SetPP_SoundVolume(float value) { PreferenceStore::SetFloat(kSoundVolumeKey, value); }

MasterSoundManager& MasterSoundManager::AddTo(SceneObject& parent) { return Build(parent.CreateChild("MasterSoundManager")); }

MasterSoundManager& MasterSoundManager::AddTo(Scene& scene) { return Build(scene.CreateObject("MasterSoundManager")); }

MasterSoundManager& MasterSoundManager::Build(SceneObject& object) {
    // The children must exist before the component, since OnCreated looks for them by name.
    object.CreateChild("MusicSource").AddComponent<AudioSource>().category = SoundCategory::Music;
    object.CreateChild("SFXSoundSource").AddComponent<AudioSource>().category = SoundCategory::Effect;
    return object.AddComponent<MasterSoundManager>();
}

}  // namespace rr
