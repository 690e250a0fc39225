#pragma once

#include <string>

#include "ads/AdsManager.hpp"
#include "platform/core/Component.hpp"

namespace rr {

struct AdSettings;

// Carries the build's ad settings; before its first frame it copies them into the ad
// manager (the test identifiers when TestAds is set), sets the two mediation partners'
// privacy switches and starts the ads. It does not wait for the consent flow.
class InitializeAdsManager : public Component {
public:
    BannerPos myBannerPosition = BannerPos::Top;
    RectBannerPos myRectBannerPosition = RectBannerPos::BottomLeft;
    std::string myAdmobBannerID;
    std::string myAdmobRectBannerID;
    std::string myAdmobIntersID;
    std::string myAdmobRewardedID;
    std::string myAppOpenID;
    std::string testAdmobBannerID1;
    std::string testAdmobBannerID2;
    std::string testAdmobIntersID;
    std::string testAdmobRewardedID;
    std::string testAppOpenAd;
    bool TestAds = false;

    // The test identifiers start as the ads service's published ones.
    InitializeAdsManager();
    // Takes every field from the build's settings (what a scene sets up).
    void UseSettings(const AdSettings& settings);

protected:
    void OnStart() override;
};

}  // namespace rr
