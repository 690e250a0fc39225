#include "loading/LoadingManager.hpp"

#include <cmath>
#include <utility>

#include "ads/AdsManager.hpp"
#include "audio/SoundManager.hpp"
#include "loading/BuildIndex.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "profile/S_AllLevels.hpp"

namespace rr {

void LoadingManager::OnCreated() {
    Instance = this;
    Operations::Bind("LoadingManager.LoadScene", this, &LoadingManager::LoadScene);
}

void LoadingManager::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void LoadingManager::LoadScene(int buildIndex, bool withDelay, bool showRectAd, bool ShowAdmobInterstitial) {
    const Request request{buildIndex, withDelay, showRectAd, ShowAdmobInterstitial};
    if (underWay_)
        HoldBehindTheRequestUnderWay(request);
    else
        Begin(request);
}

void LoadingManager::Begin(const Request& request) {
    underWay_ = request;
    Time::SetTimeScale(1.0f);  // a load may start from a paused level
    StopCarSoundsAndMusic();
    StartRoutine(OpenLoadingSceneAsync(request.buildIndex, request.withDelay, request.showRectAd,
                                       request.showInterstitial));
}

// Two requests running side by side each unloaded and loaded the scenes: two gameplay
// scenes, two cars, a loading scene left up for good. So a request waits its turn.
void LoadingManager::HoldBehindTheRequestUnderWay(const Request& request) {
    if (request.buildIndex == underWay_->buildIndex) {
        held_.reset();  // the latest wish is the scene already on its way
        Log::Info("LoadingManager: scene " + std::to_string(request.buildIndex) +
                  " is already being loaded; the second request is dropped");
        return;
    }
    held_ = request;
}

Routine LoadingManager::EndRequestOnceGone(std::shared_ptr<AsyncOperation> unload) {
    // A plain pointer in the condition: GCC 12 releases a shared_ptr captured in a co_await
    // operand twice.
    AsyncOperation* op = unload.get();
    co_await WaitUntil([op] { return !op || op->IsDone(); });
    underWay_.reset();
    if (held_) Begin(*std::exchange(held_, std::nullopt));
}

Routine LoadingManager::OpenLoadingSceneAsync(int buildIndex, bool withDelay, bool showRectAd,
                                              bool showInterstitial) {
    LoadingDetail = Weak<LoadingDetails>(LoadingDetails::Instance);
    sceneToLoad = buildIndex;
    sceneToLoadWithDelay = withDelay;
    sceneToLoadShowRect = showRectAd;
    if (!LoadingDetails::Instance) {
        auto load = GetWorld().LoadSceneAsync(BuildIndex::kLoading, LoadMode::Additive);
        while (load && !load->IsDone()) co_await NextFrame();
        LoadingDetail = Weak<LoadingDetails>(LoadingDetails::Instance);
    }
    if (showInterstitial)
        ShowInterstitialThenGoOn();
    else
        OnInterstitialCloseLoadScene();
}

void LoadingManager::OnInterstitialCloseLoadScene() {
    if (sceneToLoadShowRect) ShowRectangleBanner();
    World& world = GetWorld();
    // Last loaded first: a level's scene goes before the gameplay scene.
    while (!LoadedLevelIndexStack.empty()) {
        const int index = LoadedLevelIndexStack.back();
        LoadedLevelIndexStack.pop_back();
        if (!world.SceneByBuildIndex(index)) continue;  // someone else unloaded it
        if (auto unload = world.UnloadSceneAsync(index)) sceneLoading.push_back(unload);
    }
    StartScene(sceneToLoad);
    if (sceneToLoad == BuildIndex::kGameplay)
        StartScene(S_AllLevels::BuildIndexOfLevel(S_AllLevels::Instance()->PP_CurrentLevelNumber()));
    StartRoutine(AsyncLoadingRoutine(sceneToLoad, sceneToLoadWithDelay));
    if (sceneToLoadWithDelay) StartRoutine(LoadingRoutine());
}

// A scene that is not in the build gets the engine's error line and is not kept, so the
// request still completes (a missing level is reported by the gameplay scene).
void LoadingManager::StartScene(int buildIndex) {
    auto load = GetWorld().LoadSceneAsync(buildIndex, LoadMode::Additive);
    if (!load) return;
    sceneLoading.push_back(load);
    LoadedLevelIndexStack.push_back(buildIndex);
}

Routine LoadingManager::AsyncLoadingRoutine(int buildIndex, bool withDelay) {
    for (size_t i = 0; i < sceneLoading.size(); ++i) {
        while (!sceneLoading[i]->IsDone()) {
            totalAsyncProgress = MeanProgress() * (withDelay ? kTimedLoadShare : kUntimedLoadShare);
            if (!withDelay) ShowCounter(totalAsyncProgress);
            co_await NextFrame();
        }
    }
    if (Scene* scene = GetWorld().SceneByBuildIndex(buildIndex)) GetWorld().SetActiveScene(*scene);
    if (!withDelay) UnloadLoadingScene();
}

Routine LoadingManager::LoadingRoutine() {
    const float loadingTime = LoadingTime();
    float elapsed = 0.0f;
    while (elapsed < loadingTime) {
        elapsed += Time::DeltaTime();
        TotalLoadingProgress = elapsed / loadingTime * kTimedLoadShare + totalAsyncProgress;
        ShowCounter(TotalLoadingProgress);
        co_await NextFrame();
    }
    // The load share is only worked out while something is unfinished, so its last value
    // may stay short of full; waiting on the operations themselves always ends.
    while (!AllOperationsDone()) {
        ShowCounter(TotalLoadingProgress);
        co_await NextFrame();
    }
    UnloadLoadingScene();
}

void LoadingManager::UnloadLoadingScene() {
    // Every scene of this request is in: a request that waited takes the loading screen over
    // as it stands, so the loading scene is not brought in again.
    if (held_) {
        HideRectangleBanner();
        Begin(*std::exchange(held_, std::nullopt));
        return;
    }
    World& world = GetWorld();
    std::shared_ptr<AsyncOperation> unload;
    if (Scene* loading = world.SceneByBuildIndex(BuildIndex::kLoading)) unload = world.UnloadSceneAsync(*loading);
    HideRectangleBanner();
    StartRoutine(EndRequestOnceGone(std::move(unload)));
}

Scene* LoadingManager::GetCurrentLevelScene() const {
    return GetWorld().SceneByBuildIndex(S_AllLevels::BuildIndexOfLevel(S_AllLevels::Instance()->PP_CurrentLevelNumber()));
}

std::string LoadingManager::CounterText(float progress) {
    const long whole = std::isfinite(progress) ? std::lrint(progress) : 0;
    return std::to_string(whole) + " %";
}

void LoadingManager::ShowCounter(float progress) const {
    if (LoadingDetails* details = LoadingDetail.Get())
        if (Text* label = details->loadingText.Get()) label->text = CounterText(progress);
}

float LoadingManager::MeanProgress() const {
    if (sceneLoading.empty()) return 1.0f;
    float sum = 0.0f;
    for (const auto& op : sceneLoading) sum += op->Progress();
    return sum / static_cast<float>(sceneLoading.size());
}

bool LoadingManager::AllOperationsDone() const {
    for (const auto& op : sceneLoading)
        if (!op->IsDone()) return false;
    return true;
}

// Without a loading scene the default applies. A loading time of zero or less skips the
// timed phase, so nothing divides by it.
float LoadingManager::LoadingTime() const {
    const LoadingDetails* details = LoadingDetail.Get();
    return details ? details->loadingTime : LoadingDetails::kDefaultLoadingTime;
}

void LoadingManager::StopCarSoundsAndMusic() {
    SoundManager* sound = SoundManager::Instance;
    if (!sound) return;
    sound->PlayCarSounds = false;
    sound->PauseMusicSmooth();
}

// The request goes on exactly once, when the interstitial closes or fails to open, or at
// once when none is ready, so a scene change never waits on an ad that will not come.
void LoadingManager::ShowInterstitialThenGoOn() {
    auto goneOn = std::make_shared<bool>(false);
    Weak<LoadingManager> self(this);
    AdsManager::Instance().ShowAdmobInterstitial([self, goneOn] {
        if (*goneOn) return;
        *goneOn = true;
        if (LoadingManager* live = self.Get()) live->OnInterstitialCloseLoadScene();
    });
}

void LoadingManager::ShowRectangleBanner() { AdsManager::Instance().ShowBannerRectangle(); }

void LoadingManager::HideRectangleBanner() { AdsManager::Instance().HideAdmobBannerRectangle(); }

}  // namespace rr
