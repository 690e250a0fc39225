#pragma once

#include <string>
#include <vector>

#include "ads/HouseAdSettings.hpp"
#include "platform/core/Component.hpp"

namespace rr {

class Button;

// A house-ad button: it shows the game's own ads one after another, each for
// `adChangeDelay` seconds of real time (the last one first), and a tap opens the store page
// of the one shown. The rotation runs on while the game is paused.
class InGameAd : public Component {
public:
    using Ad = HouseAd;

    std::vector<Ad> ads;
    float adChangeDelay = 3.0f;
    Button* adBtn = nullptr;  // found on this object at start
    std::string adURL;
    double startTime = 0.0;
    double currentTime = 0.0;
    int adCounter = 0;

    // Takes the house ads and their delay from the build's settings.
    void UseSettings(const HouseAdSettings& settings);
    // Opens the shown ad's link with the device.
    void openInHouseAd();

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void ShowAd(const Ad& ad);
};

}  // namespace rr
