/*
 * Wraps the dialog's document in a named build whose callback fills the scene it is given.
 */
#include "scenes/MessageDialogScene.hpp"

#include "platform/document/DocumentBuilder.hpp"

namespace rr {

SceneBuild MessageDialogScene::MakeBuild(std::shared_ptr<const SceneDocument> document) {
    return {"MessageDialog", [document](Scene& scene) { DocumentBuilder::BuildScene(document, scene); }};
}

}  // namespace rr
