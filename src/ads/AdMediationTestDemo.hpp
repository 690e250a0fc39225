#pragma once

#include "platform/core/Component.hpp"

namespace rr {

class Button;

// The ad test screen: one button per ad format. The buttons unlock 5 seconds of real time
// after the screen starts (even while the game is paused); the banner buttons alternate
// show and hide.
class AdMediationTestDemo : public Component {
public:
    Button* testSuiteBtn = nullptr;
    Button* bannerBtn = nullptr;
    Button* rectBtn = nullptr;
    Button* intersBtn = nullptr;
    Button* rewardedBtn = nullptr;
    Button* resetGDPRBtn = nullptr;
    Button* appOpenAdBtn = nullptr;

    float currentTime = 0.0f;  // real seconds since the screen started
    bool showBanner = false;
    bool showRect = false;
    bool adActive = false;

    static constexpr float kUnlockSeconds = 5.0f;

    void showBannerAd();
    void showRectAd();
    void showOpenAppAd();
    void showInters();
    void showRewarded();
    void showAdInspector();

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void SetButtonsInteractable(bool on);
};

}  // namespace rr
