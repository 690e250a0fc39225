/*
 * Wraps a shared document in a build function that keeps it alive and builds the scene from it
 * when called.
 */
#include "scenes/DocumentScene.hpp"

#include "platform/document/DocumentBuilder.hpp"

namespace rr {

SceneBuild DocumentScene::MakeBuild(std::string name, std::shared_ptr<const SceneDocument> document) {
    return {std::move(name), [document](Scene& scene) { DocumentBuilder::BuildScene(document, scene); }};
}

}  // namespace rr
