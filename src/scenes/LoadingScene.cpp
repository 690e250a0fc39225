/*
 * Pairs the name Loading with a builder that keeps its document alive through shared ownership.
 */
#include "scenes/LoadingScene.hpp"

#include "platform/document/DocumentBuilder.hpp"

namespace rr {

SceneBuild LoadingScene::MakeBuild(std::shared_ptr<const SceneDocument> document) {
    return {"Loading", [document](Scene& scene) { DocumentBuilder::BuildScene(document, scene); }};
}

}  // namespace rr
