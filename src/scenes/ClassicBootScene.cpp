/*
 * Builds the scene from its document, then applies the ad settings, since Apply only reaches
 * components that already exist.
 */
#include "scenes/ClassicBootScene.hpp"

#include "platform/document/DocumentBuilder.hpp"
#include "scenes/AdStartUpSettings.hpp"

namespace rr {

SceneBuild ClassicBootScene::MakeBuild(std::shared_ptr<const SceneDocument> document) {
    return {"ClassicBoot", [document](Scene& scene) {
                DocumentBuilder::BuildScene(document, scene);
                AdStartUpSettings::Apply(scene);
            }};
}

}  // namespace rr
