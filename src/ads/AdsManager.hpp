#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

namespace rr {

class AdsSdk;
class BannerView;
class InterstitialAd;
class RewardedAd;
class AppOpenAd;
struct AdError;

enum class BannerPos { Top = 0, Bottom = 1 };
enum class RectBannerPos { TopLeft = 0, BottomLeft = 1 };

// Reward types of rewarded ads (the argument of ShowAdmobRewarded).
namespace RewardTypes {
constexpr int None = -1;
constexpr int TestScreen = 0;
constexpr int Respawn = 1;
constexpr int LevelRewardBonus = 2;
constexpr int SkipLevel = 3;
}  // namespace RewardTypes

// The one owner of the game's five ad formats: the full-width banner, the rectangle banner,
// the interstitial, the rewarded ad and the app-open ad. It lives on an object of its own
// ("AdsManager") that survives every scene load; `Instance()` makes it on first use.
// Every call into the ads service is guarded: an exception is written to the exception log
// and the manager's state stays as it was.
class AdsManager : public Component {
public:
    static inline thread_local AdsManager* instance = nullptr;
    // The ad manager, created on first use in the current world.
    static AdsManager& Instance();
    // InitializeAds has run in this run of the game.
    static bool& isInitialized();

    BannerPos BannerPosition = BannerPos::Top;
    RectBannerPos RectBannerPosition = RectBannerPos::TopLeft;
    std::string AdmobBannerID;
    std::string RectBannerID;
    std::string AdmobIntersID;
    std::string myAdmobRewardedID;
    std::string appOpenID;

    std::shared_ptr<BannerView> bannerView1;
    std::shared_ptr<BannerView> rectBannerView;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<AppOpenAd> appOpenAd;

    // The reward asked for by the rewarded ad being shown (RewardTypes), -1 when none.
    int rewardType = RewardTypes::None;
    // When the loaded app-open ad goes stale (wall clock).
    std::chrono::system_clock::time_point _expireTime{};
    // The app-open cooldown after another full-screen ad has passed.
    bool CanShowAppOpenAd = true;

    // Starts the ads service and the first loads; only the first call in a process acts.
    void InitializeAds();

    void ShowBanner();
    void HideBanner();
    void ShowBannerRectangle();
    void HideAdmobBannerRectangle();
    void HideAllAds();
    // Release the view / ad if there is one; the field keeps its reference.
    void DestroyAdmobBannerTop();
    void DestroyAdmobRectangle();
    void DestroyInterstitial();

    // Shows the interstitial if one is ready; a reload follows 5 seconds later either way.
    void ShowAdmobInterstitial();
    // The same, and `whenDone` runs once the interstitial has closed or failed to open, or at
    // once when none was ready to show (a scene change waiting on it always goes on).
    void ShowAdmobInterstitial(std::function<void()> whenDone);
    // An interstitial is loaded and can be shown now.
    bool IsInterstitialReady();

    // A rewarded ad is loaded and can be shown.
    bool RewardIsAvailable();
    // Shows the rewarded ad for reward type `value`, or schedules a reload when none is ready.
    void ShowAdmobRewarded(int value);
    // Hands the pending reward to the level controller that asked for it, then clears it.
    void GiveRewards();

    // Shows the app-open ad if it is loaded and the cooldown has passed.
    void ShowAppOpenAd();
    // An app-open ad is loaded, can be shown and is not stale.
    bool IsOpenAppAdAvailable();

    // The ads service's inspector (the ad test screen only).
    void OpenAdInspector();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnApplicationPaused(bool paused) override;

private:
    Routine RequestBanner(float delay);
    Routine RequestRectBanner(float delay);
    Routine RequestInterstitial(float delay);
    Routine RequestRewarded(float delay);
    Routine AppOpenCooldown(float delay);
    void LoadAppOpenAd();
    // The shown app-open ad has closed or failed to open: a fresh one is loaded.
    void AppOpenGone();

    void OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, const AdError* error);
    void OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, const AdError* error);
    void OnAppOpenLoaded(std::shared_ptr<AppOpenAd> ad, const AdError* error);
    void RegisterInterstitialHandlers(InterstitialAd& ad);
    void RegisterRewardedHandlers(RewardedAd& ad);
    void RegisterAppOpenHandlers(AppOpenAd& ad);
    void OnUserEarnedReward(const std::string& type, double amount);
    void StartCooldown(float delay);
    void FinishInterstitial();
    // A full-screen ad covers the game: the world's game time stands still until the last
    // one has gone (a reward handed back meanwhile takes effect once the player is back).
    void HoldGameWhileAdShows();
    // Puts a new banner view in `field`, releasing the view it replaces; the new view stays
    // hidden unless the replaced one was on screen.
    void PlaceBannerView(std::shared_ptr<BannerView>& field, bool& visible, std::shared_ptr<BannerView> view);
    static void HandBack(const char* operation);

    // Runs `call`, writing any exception to the exception log with `what` as context.
    void Guarded(const char* what, const std::function<void()>& call);
    static AdsSdk& Sdk();

    // A full-screen ad of this format is on screen (shown and not yet closed or failed):
    // a reload that falls due meanwhile waits for it to go, so it never tears down an ad
    // the player is watching.
    bool interstitialShowing_ = false;
    bool rewardedShowing_ = false;
    bool appOpenShowing_ = false;
    std::function<void()> interstitialDone_;
    // Whether this manager last showed (true) or hid the banner / rectangle view.
    bool bannerVisible_ = false;
    bool rectVisible_ = false;
};

}  // namespace rr
