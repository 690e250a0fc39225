#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AdTypes.hpp"
#include "platform/sdk/AppOpenAd.hpp"
#include "platform/sdk/BannerView.hpp"
#include "platform/sdk/InterstitialAd.hpp"
#include "platform/sdk/RewardedAd.hpp"
#include "platform/ui/Rect.hpp"

namespace rr {

// The mobile ads service with its mediation partners, as the game reaches it. Every result
// and event arrives later, on the main thread (at the start of a frame), never inside the
// call that asked for it. Ad unit identifiers are passed on exactly as given.
class AdsSdk {
public:
    // `error` is null on success; `ad` is null on failure.
    using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd> ad, const AdError* error)>;
    using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd> ad, const AdError* error)>;
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;

    virtual ~AdsSdk() = default;

    virtual void Initialize(std::function<void()> onInitialized) = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    // The anchored adaptive banner size for the current orientation; `width` may be
    // AdSize::FullWidth.
    virtual AdSize CurrentOrientationAnchoredAdaptiveBannerSize(int width) const = 0;
    // Where a banner view of this service stands on a screen of `screen` pixels (origin
    // top-left, y down) while it shows an ad; nullopt while it shows none, or where the
    // service cannot tell.
    virtual std::optional<Rect> ShownBannerRect(const BannerView& view, glm::vec2 screen) const {
        (void)view, (void)screen;
        return std::nullopt;
    }

    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  InterstitialLoaded done) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded done) = 0;
    virtual void LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation,
                             const AdRequest& request, AppOpenLoaded done) = 0;

    // `onClosed` gets null when the inspector closed normally.
    virtual void OpenAdInspector(std::function<void(const AdError*)> onClosed) = 0;

    virtual void SetPartnerAPrivacy(const PartnerAPrivacy& privacy) = 0;
    virtual void SetPartnerBPrivacy(const PartnerBPrivacy& privacy) = 0;

    // The service the game uses (main thread only); null until one is installed.
    static AdsSdk* Current();
    static void Install(std::shared_ptr<AdsSdk> sdk);
};

}  // namespace rr
