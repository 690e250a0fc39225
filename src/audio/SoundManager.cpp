/*
 * Plays the game's music and effects on two sources and holds their volumes, which are kept in the
 * save file. OnStart loads the volumes and counts the tracks, a count ChooseTrack needs to move
 * past track 0. Both ways of starting new music go through ChooseTrack, and the smooth changes
 * share one fade routine, which StartFade replaces. Other code can reach the manager through
 * Instance or the operations bound in OnCreated.
 */
#include "audio/SoundManager.hpp"

#include <algorithm>

#include "audio/TouchAudio.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace rr {
namespace {

bool IsVolume(float value) { return value >= 0.0f && value <= 1.0f; }  // false for NaN too

bool IsClick(AudioClipType type) {
    return type == AudioClipType::ButtonPress || type == AudioClipType::PlayBtn || type == AudioClipType::PlayAndCar ||
           type == AudioClipType::NextButton;
}

}  // namespace

void SoundManager::OnCreated() {
    Instance = this;
    Operations::Bind("SoundManager.PlayMusic", this, &SoundManager::PlayMusic);
    Operations::Bind("SoundManager.PlayMusicSmooth", this, &SoundManager::PlayMusicSmooth);
    Operations::Bind("SoundManager.PauseMusic", this, &SoundManager::PauseMusic);
    Operations::Bind("SoundManager.PauseMusicSmooth", this, &SoundManager::PauseMusicSmooth);
    Operations::Bind("SoundManager.ResumeMusic", this, &SoundManager::ResumeMusic);
    Operations::Bind("SoundManager.MusicVolume", this, &SoundManager::SetMusicVolume);
    Operations::Bind("SoundManager.SFXVolume", this, &SoundManager::SetSFXVolume);
}

void SoundManager::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void SoundManager::OnStart() {
    // The fields are filled directly, as SetMusicVolume would also save the value and could start
    // the music.
    musicVolume = PreferenceStore::GetFloat(kMusicVolumeKey, kDefaultStoredVolume);
    sfxVolume = PreferenceStore::GetFloat(kSFXVolumeKey, kDefaultStoredVolume);
    if (MusicSource) MusicSource->SetVolume(musicVolume);
    if (SFXSource) SFXSource->SetVolume(sfxVolume);
    currentMusicTrack = 0;
    // Counted once: a clip set swapped in later keeps this count in ChooseTrack.
    totalMusicClips = static_cast<int>(Clips().MusicAudioClips.size());
}

const S_AllAudioClips& SoundManager::Clips() {
    if (!audioClips) audioClips = S_AllAudioClips::Instance();
    return *audioClips;
}

void SoundManager::SetMusicVolume(float value) {
    if (!IsVolume(value)) return;
    musicVolume = value;
    PreferenceStore::SetFloat(kMusicVolumeKey, value);
    if (!MusicSource) return;
    MusicSource->SetVolume(value);
    // The level also switches playback: from 0 to 0.3 a silent source starts, from 0.5 to 0 a
    // playing one stops, and from 0.5 to 0.3 a playing one just gets quieter.
    if (value != 0.0f && !MusicSource->IsPlaying())
        MusicSource->Play();
    else if (value == 0.0f && MusicSource->IsPlaying())
        MusicSource->Stop();
}

void SoundManager::SetSFXVolume(float value) {
    if (!IsVolume(value)) return;
    sfxVolume = value;
    if (SFXSource) SFXSource->SetVolume(value);
    PreferenceStore::SetFloat(kSFXVolumeKey, value);
}

void SoundManager::PlaySFX(AudioClipType audioClipType) {
    const auto& clips = Clips().AudioClips;
    const int index = static_cast<int>(audioClipType);
    // Animation events pass any number; one that names no clip is ignored.
    if (index < 0 || index >= static_cast<int>(clips.size()) || !SFXSource) return;
    SFXSource->loop = false;
    SFXSource->clip = clips[index];
    // Still one effect at a time, but the mix hears a click as the menus' own.
    SFXSource->category = IsClick(audioClipType) ? SoundCategory::Ui : SoundCategory::Effect;
    if (sfxVolume > 0.0f) SFXSource->Play();
}

void SoundManager::PlayMore(const std::string& name, float volumeScale) {
    if (!SFXSource || sfxVolume <= 0.0f) return;
    if (auto clip = Clips().MoreClip(name)) SFXSource->PlayOneShot(std::move(clip), volumeScale);
}

// Picks the next track and puts it on the source without starting it. With 3 tracks, calls outside
// the menu give 1, 2, 1, 2: the last wraps to 1 because 0 belongs to the menu. A call with the
// menu present returns to 0, so the next gameplay call gives 1 again.
void SoundManager::ChooseTrack() {
    const auto& tracks = Clips().MusicAudioClips;
    if (MainMenuPresent && MainMenuPresent())
        currentMusicTrack = 0;
    else if (totalMusicClips < 2)
        currentMusicTrack = 0;  // no gameplay track of its own: keep the only one there is
    else if (currentMusicTrack < totalMusicClips - 1)
        ++currentMusicTrack;
    else if (currentMusicTrack + 1 == totalMusicClips)
        currentMusicTrack = 1;
    if (MusicSource && currentMusicTrack < static_cast<int>(tracks.size()))
        MusicSource->clip = tracks[currentMusicTrack];
}

void SoundManager::PlayMusic() {
    // The track is chosen even at volume 0, so SetMusicVolume finds it on the source when the
    // player turns the music up.
    ChooseTrack();
    if (musicVolume > 0.0f && MusicSource) MusicSource->Play();
}

void SoundManager::PlayMusicSmooth() {
    ChooseTrack();
    StartFade(0.0f, musicVolume, kMusicRiseSeconds, MusicSource, true);
}

void SoundManager::PauseMusic() {
    if (MusicSource) MusicSource->Pause();
}

void SoundManager::PauseMusicSmooth() { StartFade(musicVolume, 0.0f, kMusicFallSeconds, MusicSource, false); }

void SoundManager::ResumeMusic() {
    // The wreck paused the track: it rises again from where it was, not from its start.
    const bool paused = MusicSource && MusicSource->IsPaused();
    // Read before StartFade, whose routine calls Play, and put back after it. ChooseTrack is left
    // out so that the same track goes on.
    const float at = paused ? MusicSource->PlaybackTime() : 0.0f;
    StartFade(0.0f, musicVolume, kMusicRiseSeconds, MusicSource, true);
    if (paused) MusicSource->SetPlaybackTime(at);
}

void SoundManager::StartFade(float a, float b, float seconds, AudioSource* audioSource, bool playAudioSource) {
    if (!audioSource) return;
    // Two fades at once would both write the volume in each frame. A fade-out replaced here never
    // reaches its own Stop.
    LerpVolumeRoutine.Stop();
    LerpVolumeRoutine = StartRoutine(LerpVolume(a, b, seconds, audioSource, playAudioSource));
}

Routine SoundManager::LerpVolume(float a, float b, float seconds, AudioSource* audioSource, bool playAudioSource) {
    // Weak because the source may be destroyed while the routine waits for the next frame; it is
    // tested again after each wait.
    const Weak<AudioSource> source(audioSource);
    source->SetVolume(a);
    if (playAudioSource) source->Play();
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        if (!source) co_return;
        const float v = source->Volume();
        const float dt = Time::DeltaTime();
        // The share grows with the elapsed time: halfway through a 5-second fade, with a
        // 0.02-second frame, it is 0.5 * 0.02 = 0.01 of the distance left. In the first frame it
        // is 0, so the volume stays at its starting level.
        const float t = std::clamp(elapsed / seconds * dt, 0.0f, 1.0f);
        source->SetVolume(v + (b - v) * t);
        elapsed += dt;
        co_await NextFrame();
    }
    if (!source) co_return;
    if (!playAudioSource) source->Stop();
    LerpVolumeRoutine = RoutineHandle();
}

SoundManager& SoundManager::AddTo(SceneObject& parent) { return Build(parent.CreateChild("SoundManager")); }

SoundManager& SoundManager::AddTo(Scene& scene) { return Build(scene.CreateObject("SoundManager")); }

SoundManager& SoundManager::Build(SceneObject& object) {
    AudioSource& music = object.CreateChild("MusicSource").AddComponent<AudioSource>();
    music.category = SoundCategory::Music;
    music.loop = true;
    AudioSource& effects = object.CreateChild("SFXSource").AddComponent<AudioSource>();
    effects.category = SoundCategory::Effect;
    SoundManager& manager = object.AddComponent<SoundManager>();
    // Set after AddComponent, which works because OnCreated touches no source; OnStart is the
    // first to use them.
    manager.MusicSource = &music;
    manager.SFXSource = &effects;
    object.AddComponent<TouchAudio>();
    return manager;
}

}  // namespace rr
