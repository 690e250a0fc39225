/*
 * Runs the game's banner, interstitial, rewarded and app-open ads from loading to release. A
 * request routine waits, drops the old ad and asks the service for a new one; the load callback
 * stores the ad and attaches its handlers. Showing a full-screen ad sets that format's flag and
 * holds the game clock, and its close or failure handler clears both. The identifier and position
 * fields must be filled before InitializeAds starts the first loads. Callbacks reach the manager
 * through weak references, since they may arrive after it is gone.
 */
#include "ads/AdsManager.hpp"

#include <exception>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "ads/AdServices.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/sdk/AdsSdk.hpp"

namespace rr {
namespace {

// Kept in the engine state and not in the manager, so a manager created after an earlier one was
// destroyed still finds the flag set and does not start the service again.
struct AdsInitialized {
    bool value = false;
};

constexpr auto kAppOpenLifetime = std::chrono::hours(4);

std::string ErrorText(const AdError* error) { return error ? error->ToString() : "no ad was returned"; }

// The value is in millionths of the currency unit and is printed unconverted: 5000 with USD reads
// "paid 5000 USD." and means 0.005 dollars.
std::string Paid(const char* what, const AdValue& value) {
    return std::string(what) + " paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".";
}

// A stream drops trailing zeros, so 10.0 is logged as "10", where std::to_string would give
// "10.000000".
std::string Amount(double amount) {
    std::ostringstream text;
    text << amount;
    return text.str();
}

}  // namespace

// ---- the instance ------------------------------------------------------------------------

bool& AdsManager::isInitialized() { return EngineState::Current().Get<AdsInitialized>().value; }

// Throws std::logic_error when no manager exists and no world is running. A new manager's object
// goes into the active scene, or into the survivors' scene when none is active, and is then marked
// to outlive scene loads.
AdsManager& AdsManager::Instance() {
    if (instance) return *instance;
    World* world = World::Current();
    if (!world) throw std::logic_error("AdsManager::Instance needs a running world");
    Scene* scene = world->ActiveScene();
    SceneObject& object = (scene ? *scene : world->SurvivorsScene()).CreateObject("AdsManager");
    AdsManager& manager = object.AddComponent<AdsManager>();
    world->SurviveLoads(object);
    instance = &manager;
    return manager;
}

void AdsManager::OnCreated() { instance = this; }

void AdsManager::OnDestroyed() {
    // Only the registered manager clears the pointer; destroying an older one must not unregister
    // its successor.
    if (instance == this) instance = nullptr;
    // The flags go down before the clock is updated, or the world would stay held with no manager
    // left to release it.
    interstitialShowing_ = rewardedShowing_ = appOpenShowing_ = false;
    HoldGameWhileAdShows();
}

// The hold is worked out afresh from all three flags, so one ad closing while another is still up
// leaves the clock held. Callers must change their flag first and call this afterwards.
void AdsManager::HoldGameWhileAdShows() {
    GetWorld().GetClock().SetHeld(interstitialShowing_ || rewardedShowing_ || appOpenShowing_);
}

AdsSdk& AdsManager::Sdk() { return AdServices::Ads(); }

// Returns normally after an exception, so the caller's next statements still run. A caller that
// needs the outcome sets a local as the last step inside `call`, as `shown` does in
// ShowAdmobInterstitial; it stays false if anything before it throws.
void AdsManager::Guarded(const char* what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(std::string("AdsManager.") + what + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string("AdsManager.") + what + ": unknown exception");
    }
}

// ---- start-up ----------------------------------------------------------------------------

void AdsManager::InitializeAds() {
    if (isInitialized()) return;
    Guarded("InitializeAds", [] {
        // Set before the service is called, so a nested InitializeAds returns at once. The loads
        // below are started even if Initialize throws.
        isInitialized() = true;
        Sdk().Initialize([] {});
    });
    // The first loads are spread out, with waits of 1, 2, 4 and 6 seconds. Each routine reads its
    // identifier only after its wait.
    StartRoutine(RequestBanner(1.0f));
    StartRoutine(RequestRectBanner(2.0f));
    StartRoutine(RequestInterstitial(4.0f));
    StartRoutine(RequestRewarded(6.0f));
    // This load has no wait, so appOpenID must already be set when InitializeAds is called.
    LoadAppOpenAd();
}

// ---- banners -----------------------------------------------------------------------------

void AdsManager::PlaceBannerView(std::shared_ptr<BannerView>& field, bool& visible,
                                 std::shared_ptr<BannerView> view) {
    // A view left behind would stay on screen for good once shown, out of reach of Hide.
    const bool wasVisible = field && visible;
    // The comparison keeps a view from being destroyed when it is handed in again as its own
    // replacement.
    if (field && field != view) field->Destroy();
    field = std::move(view);
    field->LoadAd(AdRequest{});
    field->Hide();
    visible = false;
    // `visible` was reset above, so the saved value decides. A banner on screen is followed by a
    // visible one; after HideBanner or DestroyAdmobBannerTop the new view stays hidden.
    if (wasVisible) {
        field->Show();
        visible = true;
    }
}

Routine AdsManager::RequestBanner(float delay) {
    co_await Wait(delay);
    Guarded("RequestBanner", [this] {
        Log::Info("RequestBanner");
        AdsSdk& sdk = Sdk();
        const AdSize size = sdk.CurrentOrientationAnchoredAdaptiveBannerSize(AdSize::FullWidth);
        // Read after the wait, so a position changed during the delay still counts.
        const AdPosition position = BannerPosition == BannerPos::Top ? AdPosition::Top : AdPosition::Bottom;
        PlaceBannerView(bannerView1, bannerVisible_, sdk.CreateBannerView(AdmobBannerID, size, position));
    });
}

Routine AdsManager::RequestRectBanner(float delay) {
    co_await Wait(delay);
    Guarded("RequestRectBanner", [this] {
        Log::Info("RequestRectBanner");
        const AdPosition position =
            RectBannerPosition == RectBannerPos::TopLeft ? AdPosition::TopLeft : AdPosition::BottomLeft;
        PlaceBannerView(rectBannerView, rectVisible_,
                        Sdk().CreateBannerView(RectBannerID, AdSize::MediumRectangle(), position));
    });
}

void AdsManager::ShowBanner() {
    Guarded("ShowBanner", [this] {
        if (bannerView1) {
            bannerView1->Show();
            bannerVisible_ = true;
        } else {
            // This only orders a view. With no earlier view on screen PlaceBannerView leaves the
            // new one hidden, so it takes another ShowBanner to display it.
            StartRoutine(RequestBanner(1.0f));
        }
    });
}

void AdsManager::HideBanner() {
    Guarded("HideBanner", [this] {
        if (!bannerView1) return;
        bannerView1->Hide();
        bannerVisible_ = false;
    });
}

void AdsManager::ShowBannerRectangle() {
    Guarded("ShowBannerRectangle", [this] {
        if (rectBannerView) {
            rectBannerView->Show();
            rectVisible_ = true;
        } else {
            StartRoutine(RequestRectBanner(1.0f));
        }
    });
}

void AdsManager::HideAdmobBannerRectangle() {
    Guarded("HideAdmobBannerRectangle", [this] {
        if (!rectBannerView) return;
        rectBannerView->Hide();
        rectVisible_ = false;
    });
}

// Covers the two banner formats only; a full-screen ad on display is not touched.
void AdsManager::HideAllAds() {
    HideBanner();
    HideAdmobBannerRectangle();
}

void AdsManager::DestroyAdmobBannerTop() {
    Guarded("DestroyAdmobBannerTop", [this] {
        if (bannerView1) bannerView1->Destroy();
        // With the flag down, a view placed later by RequestBanner starts hidden.
        bannerVisible_ = false;
    });
}

void AdsManager::DestroyAdmobRectangle() {
    Guarded("DestroyAdmobRectangle", [this] {
        if (rectBannerView) rectBannerView->Destroy();
        rectVisible_ = false;
    });
}

// ---- interstitial ------------------------------------------------------------------------

Routine AdsManager::RequestInterstitial(float delay) {
    co_await Wait(delay);
    // Tested after the delay, so an ad opened during the wait is noticed too. Without this the
    // Destroy below could hit the ad on screen.
    if (interstitialShowing_) co_await WaitUntil([this] { return !interstitialShowing_; });
    Guarded("RequestInterstitial", [this] {
        Log::Info("RequestInterstitial");
        // The field is empty from here until the load succeeds, and IsInterstitialReady reports
        // false meanwhile.
        if (interstitial) {
            interstitial->Destroy();
            interstitial.reset();
        }
        Sdk().LoadInterstitial(AdmobIntersID, AdRequest{},
                               [weak = Weak<AdsManager>(this)](std::shared_ptr<InterstitialAd> ad, const AdError* error) {
                                   // If the manager has been destroyed in the meantime, the loaded
                                   // ad is simply not taken over.
                                   if (AdsManager* self = weak.Get()) self->OnInterstitialLoaded(std::move(ad), error);
                               });
    });
}

void AdsManager::OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, const AdError* error) {
    Guarded("OnInterstitialLoaded", [&] {
        if (error || !ad) {
            Log::Error("interstitial ad failed to load an ad with error : " + ErrorText(error));
            return;
        }
        Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
        // Two loads under way at once: keep the newer ad, release the other.
        if (interstitial && interstitial != ad) interstitial->Destroy();
        // Copied, not moved: `ad` is still needed on the next line to attach the handlers.
        interstitial = ad;
        RegisterInterstitialHandlers(*ad);
    });
}

// The handlers capture a weak reference to the manager and nothing of the ad, so storing them in
// the ad creates no ownership cycle.
void AdsManager::RegisterInterstitialHandlers(InterstitialAd& ad) {
    const Weak<AdsManager> weak(this);
    ad.OnAdPaid = [](const AdValue& value) { Log::Info(Paid("Interstitial ad", value)); };
    ad.OnAdFullScreenContentOpened = [weak] {
        AdsManager* self = weak.Get();
        if (!self) return;
        self->Guarded("interstitial opened", [self] {
            Log::Info("interstitial Opened.");
            // ShowAppOpenAd declines while this is false, so a resume event that comes with the
            // interstitial does not put a second full-screen ad on top.
            self->CanShowAppOpenAd = false;
            self->StartCooldown(30.0f);
        });
    };
    ad.OnAdFullScreenContentClosed = [weak] {
        AdsManager* self = weak.Get();
        if (!self) return;
        self->Guarded("interstitial closed", [self] {
            Log::Info("interstitial closed.");
            self->StartRoutine(self->RequestInterstitial(5.0f));
            self->CanShowAppOpenAd = false;
            self->StartCooldown(20.0f);
        });
        // Outside the guarded block on purpose: even if scheduling the reload throws, the clock is
        // released and the waiting callback runs.
        self->FinishInterstitial();
    };
    ad.OnAdFullScreenContentFailed = [weak](const AdError& error) {
        AdsManager* self = weak.Get();
        if (!self) return;
        Log::Error("interstitial ad failed to open full screen content with error : " + error.ToString());
        // No reload is started here, because ShowAdmobInterstitial has already scheduled one for
        // this show.
        self->FinishInterstitial();
    };
}

// Common end of a shown interstitial, whether it closed, failed to open or was destroyed. The
// clock is updated before the callback runs, so the callback finds time moving again unless
// another ad is up.
void AdsManager::FinishInterstitial() {
    interstitialShowing_ = false;
    HoldGameWhileAdShows();
    // The callback is taken out before it is called, so it runs once, and a callback that shows
    // another interstitial can store a new one without it being lost.
    if (auto done = std::exchange(interstitialDone_, nullptr)) done();
}

bool AdsManager::IsInterstitialReady() {
    bool ready = false;
    // An exception from CanShowAd leaves `ready` false, so a failing service counts as having no
    // ad.
    Guarded("IsInterstitialReady", [&] { ready = interstitial && interstitial->CanShowAd(); });
    return ready;
}

void AdsManager::ShowAdmobInterstitial() { ShowAdmobInterstitial(nullptr); }

void AdsManager::ShowAdmobInterstitial(std::function<void()> whenDone) {
    bool shown = false;
    Guarded("ShowAdmobInterstitial", [&] {
        if (interstitial && interstitial->CanShowAd()) {
            interstitial->Show();
            // Reached only if Show returned; when it throws, `whenDone` runs at once, as if no ad
            // had been ready.
            shown = true;
        }
    });
    // Started before the showing flag is set, which is fine because the routine waits 5 seconds
    // before it looks at the flag.
    StartRoutine(RequestInterstitial(5.0f));
    if (!shown) {
        if (whenDone) whenDone();
        return;
    }
    interstitialShowing_ = true;
    HoldGameWhileAdShows();
    if (!whenDone) return;
    // Callbacks of overlapping shows are chained rather than replaced. If A is still waiting when
    // B arrives, the end of the ad runs A and then B, so neither caller is left hanging.
    if (auto earlier = std::exchange(interstitialDone_, nullptr)) {
        interstitialDone_ = [earlier = std::move(earlier), whenDone = std::move(whenDone)] {
            earlier();
            whenDone();
        };
    } else {
        interstitialDone_ = std::move(whenDone);
    }
}

void AdsManager::DestroyInterstitial() {
    Guarded("DestroyInterstitial", [this] {
        if (interstitial) interstitial->Destroy();
    });
    // A destroyed ad never reports its close; whoever waits on it goes on now.
    if (interstitialShowing_) FinishInterstitial();
}

// ---- rewarded ----------------------------------------------------------------------------

Routine AdsManager::RequestRewarded(float delay) {
    co_await Wait(delay);
    // Same rule as for the interstitial: the reload holds off until the ad on screen has gone.
    if (rewardedShowing_) co_await WaitUntil([this] { return !rewardedShowing_; });
    Guarded("RequestRewarded", [this] {
        Log::Info("RequestRewardBasedVideo");
        if (rewardedAd) {
            rewardedAd->Destroy();
            rewardedAd.reset();
        }
        Sdk().LoadRewarded(myAdmobRewardedID, AdRequest{},
                           [weak = Weak<AdsManager>(this)](std::shared_ptr<RewardedAd> ad, const AdError* error) {
                               if (AdsManager* self = weak.Get()) self->OnRewardedLoaded(std::move(ad), error);
                           });
    });
}

void AdsManager::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, const AdError* error) {
    Guarded("OnRewardedLoaded", [&] {
        if (error || !ad) {
            Log::Error("Rewarded ad failed to load an ad with error : " + ErrorText(error));
            return;
        }
        Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
        if (rewardedAd && rewardedAd != ad) rewardedAd->Destroy();
        rewardedAd = ad;
        RegisterRewardedHandlers(*ad);
    });
}

void AdsManager::RegisterRewardedHandlers(RewardedAd& ad) {
    const Weak<AdsManager> weak(this);
    ad.OnAdPaid = [](const AdValue& value) { Log::Info(Paid("Rewarded ad", value)); };
    ad.OnAdImpressionRecorded = [] { Log::Info("Rewarded ad recorded an impression."); };
    ad.OnAdClicked = [] { Log::Info("Rewarded ad was clicked."); };
    ad.OnAdFullScreenContentOpened = [weak] {
        AdsManager* self = weak.Get();
        if (!self) return;
        self->Guarded("rewarded opened", [self] {
            Log::Info("Rewarded ad full screen content opened.");
            self->CanShowAppOpenAd = false;
            self->StartCooldown(30.0f);
        });
    };
    ad.OnAdFullScreenContentClosed = [weak] {
        AdsManager* self = weak.Get();
        if (!self) return;
        // The flag and the clock are settled before the guarded part, so a failure while
        // scheduling the reload cannot leave the game held.
        self->rewardedShowing_ = false;
        self->HoldGameWhileAdShows();
        self->Guarded("rewarded closed", [self] {
            Log::Info("Rewarded ad full screen content closed.");
            self->StartRoutine(self->RequestRewarded(5.0f));
            self->CanShowAppOpenAd = false;
            self->StartCooldown(20.0f);
        });
    };
    // The message is logged even if the manager is gone; only the flag and the clock need it. The
    // reload for this case was scheduled by ShowAdmobRewarded.
    ad.OnAdFullScreenContentFailed = [weak](const AdError& error) {
        if (AdsManager* self = weak.Get()) {
            self->rewardedShowing_ = false;
            self->HoldGameWhileAdShows();
        }
        Log::Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
    };
}

bool AdsManager::RewardIsAvailable() {
    bool available = false;
    Guarded("RewardIsAvailable", [&] { available = rewardedAd && rewardedAd->CanShowAd(); });
    return available;
}

void AdsManager::ShowAdmobRewarded(int value) {
    // Stored before Show, because the reward callback carries only the service's type and amount,
    // and GiveRewards reads this field to know which controller to call.
    rewardType = value;
    bool shown = false;
    Guarded("ShowAdmobRewarded", [&] {
        if (!rewardedAd || !rewardedAd->CanShowAd()) return;
        rewardedAd->Show([weak = Weak<AdsManager>(this)](const Reward& reward) {
            if (AdsManager* self = weak.Get()) self->OnUserEarnedReward(reward.type, reward.amount);
        });
        shown = true;
    });
    if (shown) {
        rewardedShowing_ = true;
        HoldGameWhileAdShows();
    }
    // A successful show waits 10 seconds and a missed one 5. If the ad is still up when the wait
    // ends, RequestRewarded waits for it to go.
    StartRoutine(RequestRewarded(shown ? 10.0f : 5.0f));
}

// The service's type and amount are only logged; what the player receives depends on rewardType
// alone.
void AdsManager::OnUserEarnedReward(const std::string& type, double amount) {
    Log::Info("Rewarded ad rewarded the user. Type: " + type + ", amount: " + Amount(amount) + ".");
    GiveRewards();
}

// GiveRewards names two possible controllers for each reward and relies on this to pass over the
// one that is not in play. A missing operation or one without a live instance is silent; any other
// failure is logged and does not stop the next call.
void AdsManager::HandBack(const char* operation) {
    // A controller that is not in the running game has no operation, or a stale one.
    if (!Operations::Has(operation)) return;
    const OpResult result = Operations::Call(operation);
    if (result || result.kind() == OpResult::Kind::NoLiveInstance) return;
    Log::Exception(std::string("AdsManager.GiveRewards: ") + result.message());
}

void AdsManager::GiveRewards() {
    Log::Info("GiveRewards");
    // Type 1, for example, calls the two respawn operations. TestScreen and None match no case, so
    // nothing is handed back for them.
    switch (rewardType) {
        case RewardTypes::Respawn:
            HandBack("GamePlayMasterControl.AfterRespawnRewardAdComplete");
            HandBack("Gameplay.OnRespawnAdComplete");
            break;
        case RewardTypes::LevelRewardBonus:
            HandBack("GamePlayMasterControl.OnCashRewardAdComplete");
            HandBack("Gameplay.OnTrippleRewardAdComplete");
            break;
        case RewardTypes::SkipLevel:
            HandBack("GamePlayMasterControl.SkipLevelRewardComplete");
            HandBack("Gameplay.OnSkipLevelAdComplete");
            break;
        default:
            break;
    }
    // Cleared so that a second reward report without a new ShowAdmobRewarded hands back nothing.
    rewardType = RewardTypes::None;
}

// ---- app-open ----------------------------------------------------------------------------

void AdsManager::LoadAppOpenAd() {
    Guarded("LoadAppOpenAd", [this] {
        if (appOpenAd) {
            appOpenAd->Destroy();
            appOpenAd.reset();
        }
        Sdk().LoadAppOpen(appOpenID, ScreenOrientation::Landscape, AdRequest{},
                          [weak = Weak<AdsManager>(this)](std::shared_ptr<AppOpenAd> ad, const AdError* error) {
                              if (AdsManager* self = weak.Get()) self->OnAppOpenLoaded(std::move(ad), error);
                          });
    });
}

void AdsManager::OnAppOpenLoaded(std::shared_ptr<AppOpenAd> ad, const AdError* error) {
    Guarded("OnAppOpenLoaded", [&] {
        if (error || !ad) {
            Log::Info("app open ad failed to load an ad with error : " + ErrorText(error));
            return;
        }
        Log::Info("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
        // Counted from the moment of loading: an ad that arrives at 10:00 is offered until 14:00.
        _expireTime = std::chrono::system_clock::now() + kAppOpenLifetime;
        if (appOpenAd && appOpenAd != ad) appOpenAd->Destroy();
        appOpenAd = ad;
        RegisterAppOpenHandlers(*ad);
    });
}

void AdsManager::RegisterAppOpenHandlers(AppOpenAd& ad) {
    const Weak<AdsManager> weak(this);
    ad.OnAdPaid = [](const AdValue& value) { Log::Info(Paid("App open ad", value)); };
    ad.OnAdFullScreenContentClosed = [weak] {
        Log::Info("App open ad full screen content closed.");
        if (AdsManager* self = weak.Get()) self->AppOpenGone();
    };
    ad.OnAdFullScreenContentFailed = [weak](const AdError& error) {
        Log::Info("App open ad failed to open full screen content with error : " + error.ToString());
        if (AdsManager* self = weak.Get()) self->AppOpenGone();
    };
}

// Ends the showing state before reloading, because LoadAppOpenAd destroys the used ad as its first
// step.
void AdsManager::AppOpenGone() {
    appOpenShowing_ = false;
    HoldGameWhileAdShows();
    LoadAppOpenAd();
}

bool AdsManager::IsOpenAppAdAvailable() {
    bool available = false;
    Guarded("IsOpenAppAdAvailable", [&] {
        // The order of the tests matters: the null check must come before CanShowAd.
        available = appOpenAd && appOpenAd->CanShowAd() && std::chrono::system_clock::now() < _expireTime;
    });
    return available;
}

void AdsManager::ShowAppOpenAd() {
    Guarded("ShowAppOpenAd", [this] {
        // Staleness is not tested here; OnApplicationPaused checks it through IsOpenAppAdAvailable
        // before calling.
        if (appOpenAd && appOpenAd->CanShowAd() && CanShowAppOpenAd) {
            Log::Info("Showing app open ad.");
            appOpenAd->Show();
            // Set after Show, so an exception from it leaves the flag down and the clock running.
            appOpenShowing_ = true;
            HoldGameWhileAdShows();
        } else {
            Log::Info("App open ad is not ready yet.");
        }
    });
}

// Only schedules the flag's return to true; the caller clears CanShowAppOpenAd itself beforehand.
void AdsManager::StartCooldown(float delay) { StartRoutine(AppOpenCooldown(delay)); }

Routine AdsManager::AppOpenCooldown(float delay) {
    co_await Wait(delay);
    CanShowAppOpenAd = true;
    Log::Info("CanShowAppOpenAd Set to true");
}

void AdsManager::OnApplicationPaused(bool paused) {
    // Acts on resume only. During a cooldown an available ad still gets past this check, and
    // ShowAppOpenAd then just logs that it is not ready.
    if (!paused && IsOpenAppAdAvailable()) ShowAppOpenAd();
}

// ---- inspector ---------------------------------------------------------------------------

void AdsManager::OpenAdInspector() {
    // An error passed to the callback is dropped; only a thrown exception reaches the log.
    Guarded("OpenAdInspector", [] { Sdk().OpenAdInspector([](const AdError*) {}); });
}

}  // namespace rr
