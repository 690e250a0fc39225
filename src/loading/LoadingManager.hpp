#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "loading/BuildIndex.hpp"
#include "loading/LoadingDetails.hpp"
#include "platform/core/AsyncOperation.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class Scene;

// Moves the game between its screens. Every change goes through LoadScene: the loading
// scene comes in with its counter, optionally an interstitial and the rectangle banner are
// shown, every scene the loader brought in before is unloaded, the new ones are loaded
// additively, and the loading scene goes again. It lives in the persistent scene, which it
// never unloads. One request runs at a time, from LoadScene until its loading scene has
// gone: a second request for the same scene meanwhile (a double click on PLAY, RESTART
// pressed twice) is the same press and is dropped; one for another scene is held and runs
// once the first one's scenes are in, over the same loading screen (the latest held wins).
class LoadingManager : public Component {
public:
    static inline thread_local LoadingManager* Instance = nullptr;

    // Share of the counter that the loading fills: half of it in a timed load, where the
    // other half is time.
    static constexpr float kTimedLoadShare = 50.0f;
    static constexpr float kUntimedLoadShare = 100.0f;

    // Every load and unload started since the loader was made, in start order.
    std::vector<std::shared_ptr<AsyncOperation>> sceneLoading;
    // Build indices the loader loaded that are still loaded; the top is the back.
    std::vector<int> LoadedLevelIndexStack;
    float totalAsyncProgress = 0.0f;
    float TotalLoadingProgress = 0.0f;
    // The loading scene's details; reads as absent once that scene has gone.
    Weak<LoadingDetails> LoadingDetail;
    int sceneToLoad = 0;
    bool sceneToLoadWithDelay = false;
    bool sceneToLoadShowRect = false;

    // buildIndex: BuildIndex::kMainMenu, or BuildIndex::kGameplay with the current level's
    // scene added.
    // withDelay: the loading screen stays at least its loading time, the counter half time
    // and half loading. showRectAd: the rectangle banner shows while loading.
    // ShowAdmobInterstitial: an interstitial first; the load goes on when it closes, fails
    // to show, or at once when none is ready.
    void LoadScene(int buildIndex, bool withDelay, bool showRectAd, bool ShowAdmobInterstitial);
    // The unload-and-load step of the pending request (the three sceneToLoad fields).
    void OnInterstitialCloseLoadScene();
    // The scene of the selected level, or nullptr when it is not loaded.
    Scene* GetCurrentLevelScene() const;

    // "38 %": rounded to the nearest whole number, halves to the even neighbour.
    static std::string CounterText(float progress);

    // A request is under way from LoadScene until its loading scene has gone.
    bool RequestUnderWay() const { return underWay_.has_value(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    struct Request {
        int buildIndex;
        bool withDelay;
        bool showRectAd;
        bool showInterstitial;
    };

    void Begin(const Request& request);
    void HoldBehindTheRequestUnderWay(const Request& request);
    Routine EndRequestOnceGone(std::shared_ptr<AsyncOperation> unload);

    Routine OpenLoadingSceneAsync(int buildIndex, bool withDelay, bool showRectAd, bool showInterstitial);
    Routine AsyncLoadingRoutine(int buildIndex, bool withDelay);
    Routine LoadingRoutine();

    // An additive load, kept on the stack.
    void StartScene(int buildIndex);
    void UnloadLoadingScene();
    void ShowCounter(float progress) const;
    float MeanProgress() const;
    bool AllOperationsDone() const;
    float LoadingTime() const;

    void StopCarSoundsAndMusic();
    void ShowInterstitialThenGoOn();
    void ShowRectangleBanner();
    void HideRectangleBanner();

    std::optional<Request> underWay_;
    std::optional<Request> held_;
};

}  // namespace rr
