/*
 * Makes the menus' recurring elements by letting UiKit build a plain one and then changing its
 * colour or visibility. The returned references let callers go on adding children or handlers.
 */
#include "scenes/MenuLook.hpp"

#include "platform/core/SceneObject.hpp"

namespace rr {

SceneObject& MenuLook::MakePanel(SceneObject& canvas, const std::string& name, const std::string& heading) {
    SceneObject& panel = UiKit::MakePanel(canvas, name, UiKit::Place::Stretch(), kBackground);
    UiKit::MakeText(panel, name + "Heading", heading, UiKit::Place::At({0.5f, 1.0f}, {0.0f, -140.0f}, {800.0f, 70.0f}), 48.0f)
        .color = kGold;
    // Callers fill the panel after this, so their children are added to an inactive object.
    panel.SetActive(false);
    return panel;
}

Button& MenuLook::SecondaryButton(SceneObject& parent, const std::string& name, const std::string& label,
                                  const UiKit::Place& place, const std::string& operation) {
    Button& button = UiKit::MakeButton(parent, name, label, place, operation);
    // Overrides the fill MakeButton gave; the button's object must carry an Image.
    button.GetComponent<Image>()->color = kSecondaryButton;
    return button;
}

Button& MenuLook::SecondaryButton(SceneObject& parent, const std::string& name, const std::string& label,
                                  const UiKit::Place& place, std::function<void()> onClick) {
    Button& button = UiKit::MakeButton(parent, name, label, place, std::move(onClick));
    button.GetComponent<Image>()->color = kSecondaryButton;
    return button;
}

}  // namespace rr
