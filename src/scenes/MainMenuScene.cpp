#include "scenes/MainMenuScene.hpp"

#include <cmath>
#include <string>

#include "ads/HouseAdSettings.hpp"
#include "ads/InGameAd.hpp"
#include "menus/LevelsPanel.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Log.hpp"
#include "platform/document/DocumentBuilder.hpp"
#include "platform/ui/RectTransform.hpp"
#include "profile/S_AllLevels.hpp"
#include "scenes/GarageSceneContent.hpp"

namespace rr {
namespace {

void UseHouseAdSettings(Scene& scene) {
    SceneObject* button = scene.Find("HouseAdButton");
    InGameAd* ad = button ? button->GetComponent<InGameAd>() : nullptr;
    if (!ad) return;
    try {
        ad->UseSettings(HouseAdSettings::Load());
    } catch (const AssetError& e) {
        Log::Error(std::string(e.what()) + "; the menu shows no house ad");
        button->SetActive(false);
    }
}

// The list's content is one column wide per two levels, so it scrolls as far as the last.
void SizeLevelList(Scene& scene) {
    SceneObject* content = scene.Find("LevelScrollView/content");
    if (!content) content = scene.Find("content");
    auto* rect = content ? content->GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    const int levels = std::max(0, S_AllLevels::Instance()->TotalLevels());
    rect->sizeDelta.x = std::ceil(levels / 2.0f) * LevelsPanel::kColumnWidth;
}

}  // namespace

SceneBuild MainMenuScene::MakeBuild(std::shared_ptr<const SceneDocument> document) {
    return {"MainMenu", [document](Scene& scene) { Build(document, scene); }};
}

void MainMenuScene::Build(const std::shared_ptr<const SceneDocument>& document, Scene& scene) {
    DocumentBuilder::BuildScene(document, scene);
    UseHouseAdSettings(scene);
    SizeLevelList(scene);
    GarageSceneContent::Build(scene, *document);
}

}  // namespace rr
