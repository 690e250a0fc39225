#pragma once

#include <string>

#include "ads/AdsManager.hpp"

namespace rr {

class JsonReader;

// The build's ad settings (assets/settings/ads.json): the live and the test ad unit
// identifiers, which set is used, the banner positions and the hashed identifier of the
// device on which the consent flow runs in its debug geography.
struct AdSettings {
    static constexpr const char* kFile = "settings/ads.json";

    struct UnitIds {
        std::string banner;
        std::string rectBanner;
        std::string interstitial;
        std::string rewarded;
        std::string appOpen;
    };

    bool TestAds = false;
    BannerPos bannerPosition = BannerPos::Top;
    RectBannerPos rectBannerPosition = RectBannerPos::BottomLeft;
    // Every live identifier must be present; an empty one is kept as it is.
    UnitIds live;
    // Absent ones are the ads service's published test identifiers.
    UnitIds test = DefaultTestIds();
    // 32 hexadecimal digits.
    std::string consentTestDeviceId;

    static UnitIds DefaultTestIds();
    static AdSettings FromJson(const JsonReader& reader);
    // Throws AssetError naming the file and the field.
    static AdSettings Load();
};

}  // namespace rr
