#include "scenes/GameplayScene.hpp"

#include <string>

#include "platform/assets/AssetError.hpp"
#include "platform/document/DocumentBuilder.hpp"
#include "platform/vehicle_kit/CarController.hpp"  // the cinematic camera's target
#include "vehicle/StuntCamera.hpp"
#include "vehicle/StuntCinematicCamera.hpp"

namespace rr {
namespace {

// An object the document must hold for the parts built in code.
SceneObject& Require(const Scene& scene, const SceneDocument& document, const std::string& path) {
    SceneObject* object = scene.Find(path);
    if (!object) throw AssetError(document.File(), "objects", "no object \"" + path + "\" for the gameplay scene's code");
    return *object;
}

// The cinematic camera loads its shots from their own file, so it is made here.
void AddCinematicCamera(const Scene& scene, const SceneDocument& document) {
    SceneObject& cameras = Require(scene, document, "Cameras");
    auto* chase = Require(scene, document, "Cameras/MainCamera").GetComponent<StuntCamera>();
    if (!chase) throw AssetError(document.File(), "objects", "\"Cameras/MainCamera\" has no StuntCamera");
    chase->SetCinematicCamera(&StuntCinematicCamera::AddTo(cameras));
}

}  // namespace

SceneBuild GameplayScene::MakeBuild(std::shared_ptr<const SceneDocument> document) {
    return {"Gameplay", [document](Scene& scene) {
                DocumentBuilder::BuildScene(document, scene);
                AddCinematicCamera(scene, *document);
            }};
}

}  // namespace rr
