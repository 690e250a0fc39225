#pragma once

#include <functional>

#include "platform/sdk/AdTypes.hpp"

namespace rr {

// A loaded full-screen ad of the ads service. It can be shown once; after it has been shown
// or destroyed CanShowAd() is false. Its events are raised on the main thread; set a handler
// before showing the ad.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    virtual bool CanShowAd() const = 0;
    // Releases the ad; it raises no more events.
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

}  // namespace rr
