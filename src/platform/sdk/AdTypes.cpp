/*
 * Gives the ad enums and result structs a readable text form. Each name function maps an
 * enumerator to a fixed string literal, so the pointer stays valid for the whole run and needs no
 * freeing. The ToString methods build a new string from the current fields.
 */
#include "platform/sdk/AdTypes.hpp"

namespace rr {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app open";
    }
    // Reached only by a value cast from outside the enum. With no default case, compilers can warn
    // when a new enumerator has no name.
    return "?";
}

const char* AdPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "top left";
        case AdPosition::TopRight: return "top right";
        case AdPosition::BottomLeft: return "bottom left";
        case AdPosition::BottomRight: return "bottom right";
        case AdPosition::Center: return "center";
    }
    return "?";
}

const char* PartnerConsentName(PartnerConsent consent) {
    switch (consent) {
        case PartnerConsent::Unknown: return "unknown";
        case PartnerConsent::OptedIn: return "opted in";
        case PartnerConsent::OptedOut: return "opted out";
    }
    return "?";
}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

std::string ResponseInfo::ToString() const {
    return "{ \"responseId\": \"" + responseId + "\", \"adapter\": \"" + adapter + "\" }";
}

}  // namespace rr
