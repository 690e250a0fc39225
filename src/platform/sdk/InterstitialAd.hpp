#pragma once

#include "platform/sdk/FullScreenAd.hpp"

namespace rr {

class InterstitialAd : public FullScreenAd {
public:
    // Opens the ad over the game; it stays until the player closes it.
    virtual void Show() = 0;
};

}  // namespace rr
