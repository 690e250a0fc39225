#include "scenes/LoadingScene.hpp"

#include "loading/LoadingDetails.hpp"
#include "scenes/UiKit.hpp"

namespace rr {

void LoadingScene::Build(Scene& scene) {
    using Place = UiKit::Place;
    SceneObject& canvas = UiKit::MakeCanvas(scene, "LoadingCanvas", kSortOrder);
    SceneObject& background = UiKit::MakePanel(canvas, "LoadingBackground", Place::Stretch(), {0.05f, 0.07f, 0.12f, 1.0f});
    UiKit::MakeText(background, "LoadingTitle", "LOADING", Place::At({0.5f, 0.5f}, {0.0f, 60.0f}, {600.0f, 80.0f}), 48.0f);
    Text& counter = UiKit::MakeText(background, "loadingText", "0 %", Place::At({0.5f, 0.5f}, {0.0f, -30.0f}, {300.0f, 60.0f}), 36.0f);
    canvas.AddComponent<LoadingDetails>().loadingText = Weak<Text>(&counter);
}

}  // namespace rr
