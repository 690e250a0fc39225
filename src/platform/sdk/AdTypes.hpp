#pragma once

#include <cstdint>
#include <string>

namespace rr {

// Plain values that the ads service and the game hand each other.

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
const char* AdFormatName(AdFormat format);

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* AdPositionName(AdPosition position);

enum class ScreenOrientation { Portrait, Landscape };

// A banner's size in density-independent pixels.
struct AdSize {
    // As a width: the whole width of the screen.
    static constexpr int FullWidth = -1;
    int width = 320;
    int height = 50;
    static AdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

// A plain ad request: the game asks for nothing beyond the ad unit.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string domain;
    std::string message;
    // "Code: 3, Domain: sim.ads, Message: No fill."
    std::string ToString() const;
};

// What an impression earned.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

// What a rewarded ad grants once watched to the end.
struct Reward {
    std::string type;
    double amount = 0.0;
};

// Which network answered a load.
struct ResponseInfo {
    std::string responseId;
    std::string adapter;
    std::string ToString() const;
};

// The privacy switches of the two mediation partners the ads service works with.
struct PartnerAPrivacy {
    bool hasUserConsent = false;
    bool doNotSell = false;
    bool ageRestrictedUser = false;
};

enum class PartnerConsent { Unknown, OptedIn, OptedOut };
const char* PartnerConsentName(PartnerConsent consent);

struct PartnerBPrivacy {
    PartnerConsent consent = PartnerConsent::Unknown;
    std::string consentMessageVersion;
    PartnerConsent ccpa = PartnerConsent::Unknown;
};

}  // namespace rr
