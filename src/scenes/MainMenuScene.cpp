#include "scenes/MainMenuScene.hpp"

#include "scenes/UiKit.hpp"

namespace rr {

void MainMenuScene::Build(Scene& scene) {
    using Place = UiKit::Place;
    SceneObject& canvas = UiKit::MakeCanvas(scene, "MenuCanvas");
    UiKit::MakeText(canvas, "Title", "RAMP RUSH", Place::At({0.5f, 1.0f}, {0.0f, -120.0f}, {800.0f, 120.0f}), 72.0f);
}

}  // namespace rr
