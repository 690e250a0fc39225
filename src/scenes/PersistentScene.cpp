/*
 * Builds the lasting scene from its document, then adds the parts that need the finished objects.
 */
#include "scenes/PersistentScene.hpp"

#include "audio/SoundManager.hpp"
#include "platform/document/DocumentBuilder.hpp"
#include "scenes/AdStartUpSettings.hpp"

namespace rr {

SceneBuild PersistentScene::MakeBuild(std::shared_ptr<const SceneDocument> document) {
    return {"Persistent", [document](Scene& scene) {
                DocumentBuilder::BuildScene(document, scene);
                // Looked up by name: without an "Audio" object no sound manager is added and the
                // build carries on.
                if (SceneObject* audio = scene.Find("Audio")) SoundManager::AddTo(*audio);
                AdStartUpSettings::Apply(scene);
            }};
}

}  // namespace rr
