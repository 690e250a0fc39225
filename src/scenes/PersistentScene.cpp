#include "scenes/PersistentScene.hpp"

#include "ads/AdSettings.hpp"
#include "ads/AppPlatformInit.hpp"
#include "ads/GDPRScript.hpp"
#include "ads/InitializeAdsManager.hpp"
#include "audio/SoundManager.hpp"
#include "loading/LoadingManager.hpp"
#include "menus/InformationPanel.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/EventSystem.hpp"
#include "profile/GameManager.hpp"

namespace rr {

void PersistentScene::Build(Scene& scene) {
    scene.CreateObject("GameManager").AddComponent<GameManager>();
    scene.CreateObject("LoadingManager").AddComponent<LoadingManager>();
    scene.CreateObject("InformationPanel").AddComponent<InformationPanel>();
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    AddAudio(scene.CreateObject("Audio"));
    AddAds(scene);
}

void PersistentScene::AddAudio(SceneObject& audio) { SoundManager::AddTo(audio); }

void PersistentScene::AddAds(Scene& scene) {
    auto& initialize = scene.CreateObject("InitializeAdsManager").AddComponent<InitializeAdsManager>();
    auto& consent = scene.CreateObject("GDPRScript").AddComponent<GDPRScript>();
    scene.CreateObject("AppPlatformInit").AddComponent<AppPlatformInit>();
    try {
        const AdSettings settings = AdSettings::Load();
        initialize.UseSettings(settings);
        consent.testDeviceHashedId = settings.consentTestDeviceId;
    } catch (const AssetError& e) {
        Log::Error(std::string(e.what()) + "; the ads start without the build's ad settings");
    }
}

}  // namespace rr
