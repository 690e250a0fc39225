#include "scenes/MessageDialogScene.hpp"

#include "menus/InformationDetails.hpp"
#include "scenes/UiKit.hpp"

namespace rr {

void MessageDialogScene::Build(Scene& scene) {
    using Place = UiKit::Place;
    SceneObject& canvas = UiKit::MakeCanvas(scene, "DialogCanvas", kSortOrder);
    // Full-screen, so the screen beneath takes no touches while the dialog shows.
    SceneObject& blocker = UiKit::MakePanel(canvas, "DialogBlocker", Place::Stretch());
    SceneObject& panel = UiKit::MakePanel(blocker, "DialogPanel", Place::At({0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 360.0f}),
                                          {0.12f, 0.14f, 0.2f, 1.0f});
    Text& heading = UiKit::MakeText(panel, "infoHeading", "", Place::At({0.5f, 1.0f}, {0.0f, -50.0f}, {560.0f, 60.0f}), 36.0f);
    Text& paragraph = UiKit::MakeText(panel, "infoParagraph", "", Place::At({0.5f, 0.5f}, {0.0f, 10.0f}, {560.0f, 140.0f}));
    auto& details = canvas.AddComponent<InformationDetails>();
    details.infoHeading = Weak<Text>(&heading);
    details.infoParagraph = Weak<Text>(&paragraph);
    // Tied to this dialog's own component, so with two dialogs open each button closes its own.
    Weak<InformationDetails> self(&details);
    UiKit::MakeButton(panel, "CloseButton", "OK", Place::At({0.5f, 0.0f}, {0.0f, 60.0f}, {200.0f, 70.0f}), [self] {
        if (InformationDetails* live = self.Get()) live->Close();
    });
}

}  // namespace rr
