/*
 * Hands out the ads, consent and app-platform services, putting a simulated one in place when a
 * service is asked for and none is installed. Each accessor checks only its own slot, so
 * installing one service by hand leaves the others to be filled on demand. InstallSimulated skips
 * those checks and replaces all three.
 */
#include "ads/AdServices.hpp"

#include <memory>

#include "platform/assets/AssetError.hpp"
#include "platform/core/Log.hpp"
#include "platform/sdk/AdNetworkSettings.hpp"
#include "platform/sdk/AdsSdk.hpp"
#include "platform/sdk/ConsentSdk.hpp"
#include "platform/sdk/SimulatedAds.hpp"
#include "platform/sdk/SimulatedAppPlatform.hpp"
#include "platform/sdk/SimulatedConsent.hpp"

namespace rr {
namespace {

bool InstallAds() {
    AdNetworkSettings settings;
    bool read = true;
    try {
        settings = AdNetworkSettings::Load();
    } catch (const AssetError& e) {
        // `settings` keeps its default-constructed values here, as the assignment never took
        // place, and the network is installed with them.
        Log::Error(e.what());
        read = false;
    }
    AdsSdk::Install(std::make_shared<SimulatedAds>(settings));
    return read;
}

}  // namespace

AdsSdk& AdServices::Ads() {
    if (!AdsSdk::Current()) InstallAds();
    return *AdsSdk::Current();
}

ConsentSdk& AdServices::Consent() {
    if (!ConsentSdk::Current()) ConsentSdk::Install(std::make_shared<SimulatedConsent>());
    return *ConsentSdk::Current();
}

AppPlatform& AdServices::Platform() {
    if (!AppPlatform::Current()) AppPlatform::Install(std::make_shared<SimulatedAppPlatform>());
    return *AppPlatform::Current();
}

bool AdServices::InstallSimulated(const std::string& consentFile) {
    const bool read = InstallAds();
    SimulatedConsent::Options consent;
    consent.storageFile = consentFile;
    ConsentSdk::Install(std::make_shared<SimulatedConsent>(consent));
    AppPlatform::Install(std::make_shared<SimulatedAppPlatform>());
    return read;
}

}  // namespace rr
