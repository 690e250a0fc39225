#pragma once

#include <string>

namespace rr {

class AdsSdk;
class ConsentSdk;
class AppPlatform;

// The ads, consent and app-platform services the game talks to. Whatever is installed
// (AdsSdk::Install and friends, as tests do) is used; otherwise the first use installs this
// build's simulated services, the ads network configured by settings/ad_network.json (a bad
// file is reported in one error line and the network's defaults are used).
class AdServices {
public:
    static AdsSdk& Ads();
    static ConsentSdk& Consent();
    static AppPlatform& Platform();
    // Installs the simulated services now (replacing any installed ones); returns false when
    // the settings file could not be used. The consent service keeps the player's answer in
    // `consentFile` between runs (empty: for this run only).
    static bool InstallSimulated(const std::string& consentFile = {});
};

}  // namespace rr
