#include "scenes/ClassicHomeScene.hpp"

#include "audio/MasterSoundManager.hpp"
#include "platform/document/DocumentBuilder.hpp"
#include "profile/GameManager.hpp"
#include "scenes/ClassicGarageSceneContent.hpp"

namespace rr {
namespace {

// The profile outlives the home, so what a level leaves in it (look at more cars, came from
// a level) reaches the next home. The first home makes it, unless an earlier scene did.
GameManager& LiveProfile() {
    if (GameManager::Instance) return *GameManager::Instance;
    return World::Current()->SurvivorsScene().CreateObject("GameManager").AddComponent<GameManager>();
}

}  // namespace

SceneBuild ClassicHomeScene::MakeBuild(std::shared_ptr<const SceneDocument> document) {
    return {"ClassicHome", [document](Scene& scene) { Build(document, scene); }};
}

void ClassicHomeScene::Build(const std::shared_ptr<const SceneDocument>& document, Scene& scene) {
    GameManager& profile = LiveProfile();
    DocumentBuilder::BuildScene(document, scene);
    profile.InfoPanel = Weak<SceneObject>(scene.Find("InfoPanel"));
    ClassicGarageSceneContent::Build(scene, *document);
    MasterSoundManager::AddTo(scene);
}

}  // namespace rr
