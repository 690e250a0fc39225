#include "loading/LoadingPanel.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/AdsManager.hpp"
#include "audio/AllGameAudioClips.hpp"
#include "audio/MasterSoundManager.hpp"
#include "loading/BuildIndex.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "profile/GameManager.hpp"

namespace rr {
namespace {

float MoveTowards(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

}  // namespace

std::string LoadingPanel::PP_PrivacyPoliy() { return PreferenceStore::GetString(kPrivacyPolicyKey, kNotAccepted); }

void LoadingPanel::SetPP_PrivacyPoliy(const std::string& value) { PreferenceStore::SetString(kPrivacyPolicyKey, value); }

void LoadingPanel::OnCreated() {
    instance = this;
    Operations::Bind("LoadingPanel.ShowLoadingBeforeLevelStart", this, &LoadingPanel::ShowLoadingBeforeLevelStart);
    Operations::Bind("LoadingPanel.ShowLoadingBeforeReturnHome", this, &LoadingPanel::ShowLoadingBeforeReturnHome);
    Operations::Bind("LoadingPanel.AcceptPrivacyPolicy", this, &LoadingPanel::AcceptPrivacyPolicy);
    Operations::Bind("LoadingPanel.LoadingStarter", this, &LoadingPanel::LoadingStarter);
}

void LoadingPanel::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

// The privacy gate. Any stored answer but "yes" (a damaged or foreign value too) asks again,
// so the home scene never loads without the acceptance.
void LoadingPanel::OnStart() {
    if (PP_PrivacyPoliy() == kAccepted) {
        Show(PrivacyPolicyPanel, false);
        StartRoutine(ShowLoadingPanel());
    } else {
        Show(PrivacyPolicyPanel, true);
        ShowTopBar(false);
        Show(LoadingsPanel, false);
    }
    GetWorld().SurviveLoads(Obj());
}

void LoadingPanel::AcceptPrivacyPolicy() {
    SetPP_PrivacyPoliy(kAccepted);
    Show(PrivacyPolicyPanel, false);
    ShowTopBar(true);
    Show(LoadingsPanel, true);
    StartRoutine(ShowLoadingPanel());
}

void LoadingPanel::LoadingStarter() { StartRoutine(ShowLoadingPanel()); }

// The overlay is watched at the fixed delay and, should the home scene still be loading
// then, taken down as soon as it is in, so it never stays up for good.
Routine LoadingPanel::ShowLoadingPanel() {
    async = GetWorld().LoadSceneAsync(BuildIndex::Classic::kHome, LoadMode::Additive);
    if (async) async->allowSceneActivation = true;
    // Kept here, as a later start may replace `async`; the condition takes a plain pointer, as
    // GCC 12 releases a shared_ptr captured in a co_await operand twice.
    const std::shared_ptr<AsyncOperation> held = async;
    AsyncOperation* load = held.get();
    co_await WaitRealtime(kCoverSeconds);
    co_await WaitUntil([load] { return !load || load->IsDone(); });  // no home scene: the engine has said so
    Show(LoadingsPanel, false);
}

void LoadingPanel::ShowLoadingBeforeLevelStart() { CoverLoadOf(BuildIndex::Classic::kGameplay); }

void LoadingPanel::ShowLoadingBeforeReturnHome() { CoverLoadOf(BuildIndex::Classic::kHome); }

// Two loads side by side each built the gameplay scene, so a level started twice ("level_start"
// sent twice, two interstitials). A request waits for the scene under way to be in.
void LoadingPanel::CoverLoadOf(int scene) {
    if (CoveredLoadUnderWay()) {
        if (scene == coveredScene_) {
            heldScene_.reset();  // the latest wish is the scene already on its way
            Log::Info("LoadingPanel: scene " + std::to_string(scene) + " is already being loaded; the second request is dropped");
        } else {
            heldScene_ = scene;
        }
        return;
    }
    coveredScene_ = scene;
    if (scene == BuildIndex::Classic::kGameplay)
        CoverLevelStart();
    else
        CoverReturnHome();
    if (CoveredLoadUnderWay()) StartRoutine(StartHeldLoadOnceIn());
}

void LoadingPanel::CoverLevelStart() {
    CoverWithEmptyBar();
    PlayBed();
    ShowTopBar(false);
    coveredLoad_ = GetWorld().LoadSceneAsync(BuildIndex::Classic::kGameplay, LoadMode::Single);
    AdsManager::Instance().ShowAdmobInterstitial();
    AdsManager::Instance().ShowBannerRectangle();
    StartDisableLoading();
}

void LoadingPanel::CoverReturnHome() {
    CoverWithEmptyBar();
    PlayBed();
    coveredLoad_ = GetWorld().LoadSceneAsync(BuildIndex::Classic::kHome, LoadMode::Single);
    StartDisableLoading();
}

Routine LoadingPanel::StartHeldLoadOnceIn() {
    co_await WaitUntil([this] { return !CoveredLoadUnderWay(); });
    if (heldScene_) CoverLoadOf(*std::exchange(heldScene_, std::nullopt));
}

// A covered load started while another is still covered keeps the overlay its full time:
// the earlier timer would otherwise take it down early.
void LoadingPanel::StartDisableLoading() {
    disableLoading_.Stop();
    disableLoading_ = StartRoutine(DisableLoading());
}

Routine LoadingPanel::DisableLoading() {
    co_await WaitRealtime(kCoverSeconds);
    AdsManager::Instance().HideAdmobBannerRectangle();
    Show(LoadingsPanel, false);
    bedFade_.Stop();
    bedFade_ = StartRoutine(FadeOutBed());
}

void LoadingPanel::PlayBed() {
    const float music = PreferenceStore::GetFloat(MasterSoundManager::kMusicVolumeKey, MasterSoundManager::kDefaultStoredVolume);
    std::shared_ptr<const AudioClip> clip = AllGameAudioClips::Instance()->LoadingBed;
    if (!clip || music <= 0.0f) return;
    SceneObject* holder = Obj().Find(AllGameAudioClips::kLoadingBed);
    if (!holder) holder = &Obj().CreateChild(AllGameAudioClips::kLoadingBed);
    AudioSource* bed = holder->GetComponent<AudioSource>();
    if (!bed) bed = &holder->AddComponent<AudioSource>();
    bedFade_.Stop();
    bed->category = SoundCategory::Ui;
    bed->loop = true;
    bed->SetVolume(kBedShare * std::min(music, 1.0f));
    if (bed->clip != clip || !bed->IsPlaying()) {
        bed->clip = std::move(clip);
        bed->Play();
    }
}

Routine LoadingPanel::FadeOutBed() {
    SceneObject* holder = Obj().Find(AllGameAudioClips::kLoadingBed);
    AudioSource* bed = holder ? holder->GetComponent<AudioSource>() : nullptr;
    if (!bed || !bed->IsPlaying()) co_return;
    const float from = bed->Volume();
    for (float t = 0.0f; t < kBedFadeSeconds; t += std::max(Time::UnscaledDeltaTime(), 0.001f)) {
        bed->SetVolume(from * (1.0f - t / kBedFadeSeconds));
        co_await NextFrame();
    }
    bed->Stop();
}

void LoadingPanel::OnFrame() {
    const float step = Time::DeltaTime() * kFillPerSecond;
    Image* filler = LoadingFiller.Get();
    if (!filler) return;
    filler->SetFillAmount(MoveTowards(filler->FillAmount(), Targetfill, step));
    if (Text* number = LoadingNumber.Get()) number->text = NumberFor(filler->FillAmount(), Targetfill, step);
}

std::string LoadingPanel::NumberFor(float fill, float target, float step) {
    return std::to_string(static_cast<int>(MoveTowards(fill, target, step) * 100.0f));
}

void LoadingPanel::CoverWithEmptyBar() {
    Show(LoadingsPanel, true);
    if (Image* filler = LoadingFiller.Get()) filler->SetFillAmount(0.0f);
}

void LoadingPanel::ShowTopBar(bool on) const {
    if (GameManager::Instance) Show(GameManager::Instance->TopBarPanel, on);
}

}  // namespace rr
