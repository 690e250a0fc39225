#pragma once

#include <functional>

#include "platform/sdk/AdTypes.hpp"

namespace rr {

// A banner placed over the game at a fixed position. A new view is visible; Hide and Show
// switch it, and a loaded ad shows in it while it is visible. Events arrive on the main thread.
class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the view; it shows nothing and raises no more events.
    virtual void Destroy() = 0;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
};

}  // namespace rr
