#pragma once

#include <functional>

#include "platform/sdk/FullScreenAd.hpp"

namespace rr {

class RewardedAd : public FullScreenAd {
public:
    // Opens the ad over the game; `userEarnedReward` runs (on the main thread) only when the
    // player has watched it to the end.
    virtual void Show(std::function<void(const Reward&)> userEarnedReward) = 0;
};

}  // namespace rr
