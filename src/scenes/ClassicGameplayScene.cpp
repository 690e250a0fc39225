/*
 * Each time the returned function runs, it builds the scene from the shared document first and
 * then adds the sound manager.
 */
#include "scenes/ClassicGameplayScene.hpp"

#include "audio/MasterSoundManager.hpp"
#include "platform/document/DocumentBuilder.hpp"

namespace rr {

SceneBuild ClassicGameplayScene::MakeBuild(std::shared_ptr<const SceneDocument> document) {
    return {"ClassicGameplay", [document](Scene& scene) {
                DocumentBuilder::BuildScene(document, scene);
                MasterSoundManager::AddTo(scene);
            }};
}

}  // namespace rr
