#include "scenes/PersistentScene.hpp"

#include "ads/AdSettings.hpp"
#include "ads/GDPRScript.hpp"
#include "ads/InitializeAdsManager.hpp"
#include "audio/SoundManager.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Log.hpp"
#include "platform/document/DocumentBuilder.hpp"

namespace rr {
namespace {

void UseAdSettings(Scene& scene) {
    try {
        const AdSettings settings = AdSettings::Load();
        for (auto* initialize : scene.FindComponents<InitializeAdsManager>()) initialize->UseSettings(settings);
        for (auto* consent : scene.FindComponents<GDPRScript>()) consent->testDeviceHashedId = settings.consentTestDeviceId;
    } catch (const AssetError& e) {
        Log::Error(std::string(e.what()) + "; the ads start without the build's ad settings");
    }
}

}  // namespace

SceneBuild PersistentScene::MakeBuild(std::shared_ptr<const SceneDocument> document) {
    return {"Persistent", [document](Scene& scene) {
                DocumentBuilder::BuildScene(document, scene);
                if (SceneObject* audio = scene.Find("Audio")) SoundManager::AddTo(*audio);
                UseAdSettings(scene);
            }};
}

}  // namespace rr
