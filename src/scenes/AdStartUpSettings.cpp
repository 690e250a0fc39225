/*
 * Loads the ad settings once and copies them to the matching components already present in the
 * scene.
 */
#include "scenes/AdStartUpSettings.hpp"

#include "ads/AdSettings.hpp"
#include "ads/GDPRScript.hpp"
#include "ads/InitializeAdsManager.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Log.hpp"

namespace rr {

void AdStartUpSettings::Apply(Scene& scene) {
    try {
        // Loading comes before both loops, so when it throws an AssetError no component has been
        // given any settings.
        const AdSettings settings = AdSettings::Load();
        for (auto* initialize : scene.FindComponents<InitializeAdsManager>()) initialize->UseSettings(settings);
        for (auto* consent : scene.FindComponents<GDPRScript>()) consent->testDeviceHashedId = settings.consentTestDeviceId;
    } catch (const AssetError& e) {
        Log::Error(std::string(e.what()) + "; the ads start without the build's ad settings");
    }
}

}  // namespace rr
