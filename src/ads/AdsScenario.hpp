#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace rr {

// What the scenario runner's `state` shows of the ads, and its `ads` commands.
class AdsScenario {
public:
    // The screen the layout is reported on (the scenes' 1280 x 720 reference units).
    static constexpr glm::vec2 kReferenceScreen{1280.0f, 720.0f};

    // {"banner": {"exists", "shown", "rect" while shown}, "rectangle": {...},
    // "interstitial": {"loaded", "showing"}, "rewarded": {...}, "appOpen": {...},
    // "canShowAppOpenAd", "rewardType", "holdingGame"}. A rect is [x, y, width, height] on
    // the reference screen, origin bottom-left. Reading it creates nothing: without an ad
    // manager everything reads absent.
    static nlohmann::ordered_json State();

    // Each returns "" or what is wrong. Fill and NoFill force every later load answer.
    static std::string Fill();
    static std::string NoFill();
    // The showing rewarded ad has been watched to the end.
    static std::string Earn();
    // The player closes the showing full-screen ad.
    static std::string Close();
    // "fill", "nofill", "earn" or "close".
    static std::string Command(const std::string& what);
};

}  // namespace rr
