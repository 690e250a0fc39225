/*
 * Builds UI objects in code, each helper resting on a simpler one. A canvas is the root; below it
 * MakeObject puts every child on the UI layer with a RectTransform, and the makers of panels,
 * images, texts and buttons add their component to such a child. Makers of a control return the
 * component and the rest return the object, so a caller can go on to set fields or hang children
 * on it.
 */
#include "scenes/UiKit.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace rr {

SceneObject& UiKit::MakeCanvas(Scene& scene, const std::string& name, int sortOrder) {
    SceneObject& object = scene.CreateObject(name);
    object.SetLayer(kUiLayer);
    object.AddComponent<Canvas>().sortOrder = sortOrder;
    return object;
}

SceneObject& UiKit::MakeObject(SceneObject& parent, const std::string& name, const Place& place) {
    SceneObject& object = parent.CreateChild(name);
    object.SetLayer(kUiLayer);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
}

SceneObject& UiKit::MakePanel(SceneObject& parent, const std::string& name, const Place& place, glm::vec4 color) {
    SceneObject& object = MakeObject(parent, name, place);
    object.AddComponent<Image>().color = color;
    return object;
}

Image& UiKit::MakeImage(SceneObject& parent, const std::string& name, const Place& place,
                        const std::string& sprite, glm::vec4 color) {
    auto& image = MakeObject(parent, name, place).AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

Text& UiKit::MakeText(SceneObject& parent, const std::string& name, const std::string& text,
                      const Place& place, float fontSize) {
    auto& label = MakeObject(parent, name, place).AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    return label;
}

Button& UiKit::MakeButton(SceneObject& parent, const std::string& name, const std::string& label,
                          const Place& place, const std::string& operation, std::vector<OpArg> args) {
    // Binding turns the name and arguments into a callback, so both overloads build their button
    // in one place.
    return MakeButton(parent, name, label, place, Operations::Binding(operation, std::move(args)));
}

Button& UiKit::MakeButton(SceneObject& parent, const std::string& name, const std::string& label,
                          const Place& place, std::function<void()> onClick) {
    // The button's face is a panel, so its Image is already on the object that the Button joins.
    SceneObject& object = MakePanel(parent, name, place, kButtonColor);
    auto& button = object.AddComponent<Button>();
    button.AddListener(std::move(onClick));
    // Stretched over the button with no size of its own, the label follows any later change to the
    // button's rect.
    MakeText(object, "Text", label, Place::Stretch());
    return button;
}

}  // namespace rr
