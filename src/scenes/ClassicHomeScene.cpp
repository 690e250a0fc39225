#include "scenes/ClassicHomeScene.hpp"

#include "audio/MasterSoundManager.hpp"
#include "platform/document/DocumentBuilder.hpp"

namespace rr {

SceneBuild ClassicHomeScene::MakeBuild(std::shared_ptr<const SceneDocument> document) {
    return {"ClassicHome", [document](Scene& scene) { Build(document, scene); }};
}

void ClassicHomeScene::Build(const std::shared_ptr<const SceneDocument>& document, Scene& scene) {
    DocumentBuilder::BuildScene(document, scene);
    MasterSoundManager::AddTo(scene);
}

}  // namespace rr
