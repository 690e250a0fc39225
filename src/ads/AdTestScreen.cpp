/*
 * Builds the ad test screen from its document, then hands the ad settings to the start-up
 * components, which can be found only once the scene has been built.
 */
#include "ads/AdTestScreen.hpp"

#include <string>

#include "ads/AdSettings.hpp"
#include "ads/GDPRScript.hpp"
#include "ads/InitializeAdsManager.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/document/DocumentBuilder.hpp"

namespace rr {

void AdTestScreen::Build(Scene& scene, const std::shared_ptr<const SceneDocument>& document) {
    DocumentBuilder::BuildScene(document, scene);
    AdSettings settings;
    std::string deviceId;
    try {
        settings = AdSettings::Load();
        deviceId = settings.consentTestDeviceId;
    } catch (const AssetError& e) {
        // The screen is still usable for its layout: the components below get default settings and
        // an empty device identifier.
        Log::Error(e.what());
    }
    for (auto* initialize : scene.FindComponents<InitializeAdsManager>()) initialize->UseSettings(settings);
    for (auto* consent : scene.FindComponents<GDPRScript>()) consent->testDeviceHashedId = deviceId;
}

}  // namespace rr
