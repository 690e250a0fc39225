#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/sdk/AdNetworkSettings.hpp"
#include "platform/sdk/AdsSdk.hpp"
#include "platform/ui/Rect.hpp"

namespace rr {

// The ads service of this build: a simulated network that answers like the real kind.
// Loads answer after `latency` seconds of real time with an ad or a no-fill, by the fill
// rate (drawn from a seeded generator) or as forced by SetFillMode; a load with an empty ad
// unit identifier fails as an invalid request. A shown full-screen ad stays on screen until
// it is closed (CloseShowing, the overlay's close control); a rewarded ad earns its reward
// only once it has played `fullScreenLength` seconds of real time, or at EarnShowing.
// Opening raises opened, impression and paid; a visible banner with an ad raises impression
// and paid once per loaded ad. Every event arrives on the main thread, a frame or more
// after what caused it. Main thread only.
class SimulatedAds : public AdsSdk {
public:
    // The identifiers this network publishes for testing; they work like any other.
    static constexpr const char* kTestBannerId = "rr-sim-test/banner";
    static constexpr const char* kTestInterstitialId = "rr-sim-test/interstitial";
    static constexpr const char* kTestRewardedId = "rr-sim-test/rewarded";
    static constexpr const char* kTestAppOpenId = "rr-sim-test/app-open";

    // Error codes, as the real kind numbers them.
    static constexpr int kInternalError = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNoFill = 3;
    static constexpr int kAdReused = 4;
    static constexpr int kAlreadyShowing = 5;
    static constexpr int kAdDestroyed = 6;

    enum class FillMode { ByRate, Always, Never };

    struct LoadRecord {
        AdFormat format;
        std::string adUnitId;
        std::optional<ScreenOrientation> orientation;  // app-open loads
    };
    struct BannerState {
        std::string adUnitId;
        AdSize size;
        AdPosition position = AdPosition::Top;
        bool visible = false;
        bool loaded = false;
        bool destroyed = false;
        // On screen: visible with an ad in it.
        bool Shown() const { return visible && loaded && !destroyed; }
    };

    explicit SimulatedAds(AdNetworkSettings settings = {});
    ~SimulatedAds() override;

    // AdsSdk.
    void Initialize(std::function<void()> onInitialized) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    AdSize CurrentOrientationAnchoredAdaptiveBannerSize(int width) const override;
    std::optional<Rect> ShownBannerRect(const BannerView& view, glm::vec2 screen) const override;
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded done) override;
    void LoadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded done) override;
    void LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     AppOpenLoaded done) override;
    void OpenAdInspector(std::function<void(const AdError*)> onClosed) override;
    void SetPartnerAPrivacy(const PartnerAPrivacy& privacy) override;
    void SetPartnerBPrivacy(const PartnerBPrivacy& privacy) override;

    // Controls (scenario commands, the desktop overlay). Each returns "" or what is wrong.
    // The fill mode applies to loads answered from now on, those already asked for included.
    void SetFillMode(FillMode mode);
    FillMode GetFillMode() const;
    // The showing rewarded ad has been watched to the end: its reward is granted.
    std::string EarnShowing();
    // The player closes the showing full-screen ad (or, with none, the ad inspector).
    std::string CloseShowing();
    std::string ClickShowing();

    // What is on screen and what was asked for.
    std::optional<AdFormat> ShowingFormat() const;
    // Seconds left until the showing ad has played to its end (0 when it has, or none shows).
    double ShowingSecondsLeft() const;
    bool ShowingRewardEarned() const;
    bool AdInspectorOpen() const;
    // Null for a view this network did not make.
    std::optional<BannerState> DescribeBanner(const BannerView* view) const;
    // The banner views of this network that are neither destroyed nor dropped by their
    // owner, in the order they were made (later ones stand on top).
    std::vector<BannerState> LiveBanners() const;
    // Where a banner stands on a screen of `screen` pixels (origin top-left, y down): its
    // size in density-independent pixels of the device this network pretends to be, scaled
    // to the screen's width, at its position.
    Rect BannerScreenRect(const BannerState& banner, glm::vec2 screen) const;
    const std::vector<LoadRecord>& Loads() const;
    int InitializeCalls() const;
    const PartnerAPrivacy& PartnerA() const;
    const PartnerBPrivacy& PartnerB() const;
    const AdNetworkSettings& Settings() const;
    // Results and events still to be delivered.
    size_t PendingDeliveries() const;

    struct Network;

private:
    std::shared_ptr<Network> network_;
};

}  // namespace rr
