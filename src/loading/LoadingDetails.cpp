#include "loading/LoadingDetails.hpp"

#include "audio/S_AllAudioClips.hpp"
#include "audio/SoundManager.hpp"
#include "platform/sound/AudioSource.hpp"

#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace rr {
namespace {
struct FirstLoading {
    bool value = true;
};
}  // namespace

bool& LoadingDetails::firstTime() { return EngineState::Current().Get<FirstLoading>().value; }

void LoadingDetails::OnCreated() { Instance = this; }

void LoadingDetails::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void LoadingDetails::OnStart() {
    PlayBed();
    if (!firstTime()) return;
    firstTime() = false;
    StartRoutine(LoadPersistentScene());
}

// The first loading screen of a run comes before the sound manager and its volumes: silent.
void LoadingDetails::PlayBed() {
    const SoundManager* sound = SoundManager::Instance;
    if (!sound || sound->musicVolume <= 0.0f) return;
    auto clip = S_AllAudioClips::Instance()->MoreClip(kBedClip);
    if (!clip) return;
    AudioSource& bed = Obj().CreateChild(kBedClip).AddComponent<AudioSource>();
    bed.category = SoundCategory::Ui;
    bed.clip = std::move(clip);
    bed.loop = true;
    bed.SetVolume(kBedShare * sound->musicVolume);
    bed.Play();
}

Routine LoadingDetails::LoadPersistentScene() {
    auto load = GetWorld().LoadSceneAsync(BuildIndex::kPersistent, LoadMode::Additive);
    if (!load) co_return;  // not in the build; the engine has said so
    while (!load->IsDone()) co_await NextFrame();
    // Nothing else asks for the first menu: the game opens it as soon as the loader is in,
    // straight away and without ads.
    if (!LoadingManager::Instance) {
        Log::Error("The persistent scene has no LoadingManager, so the main menu cannot be opened");
        co_return;
    }
    LoadingManager::Instance->LoadScene(BuildIndex::kMainMenu, false, false, false);
}

}  // namespace rr
