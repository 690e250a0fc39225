/*
 * Lays out the settings controls in code and wires them to one component. The component is given
 * pointers to the sliders and toggles, while a toggle that turns on reaches its setter through an
 * operation looked up by name. The component sits on the host and the controls in a box under the
 * panel, which can be found again by its name to add more to it.
 */
#include "scenes/SettingsPanelContent.hpp"

#include <string>

#include "menus/SettingsPanel.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "scenes/MenuLook.hpp"
#include "scenes/UiKit.hpp"

namespace rr {
namespace {

using Place = UiKit::Place;

constexpr glm::vec4 kSliderTrack{0.05f, 0.06f, 0.1f, 1.0f};

Place Centre(glm::vec2 position, glm::vec2 size) { return Place::At({0.5f, 0.5f}, position, size); }

Slider& MakeVolumeSlider(SceneObject& box, const std::string& name, const std::string& label, float y) {
    UiKit::MakeText(box, name + "Label", label, Centre({-260.0f, y}, {220.0f, 50.0f}), 30.0f).alignment = TextAlignment::MiddleLeft;
    SceneObject& track = UiKit::MakePanel(box, name, Centre({90.0f, y}, {440.0f, 36.0f}), kSliderTrack);
    return track.AddComponent<Slider>();
}

Toggle& MakeModeToggle(SceneObject& box, ToggleGroup& group, const std::string& name, const std::string& label, float x,
                       const std::string& operation) {
    SceneObject& object = UiKit::MakePanel(box, name, Centre({x, -110.0f}, {220.0f, 70.0f}), MenuLook::kSecondaryButton);
    // The label keeps to the left; the switch itself is drawn at the right end.
    Text& text = UiKit::MakeText(object, "Text", label, {{0.0f, 0.0f}, {0.6f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}, 24.0f);
    // Keeps the text 14 units off the button's left edge.
    text.Obj().GetComponent<RectTransform>()->SetOffsetMin({14.0f, 0.0f});
    auto& toggle = object.AddComponent<Toggle>();
    // Joined before the listener is added, so joining cannot run the operation.
    toggle.SetGroup(&group);
    // Only the toggle turned on sets the mode; the others going off say nothing.
    toggle.AddListener([operation](bool on) {
        // The name is looked up at each switch-on, not when the panel is built; the lambda holds
        // its own copy, as the caller's string is gone by then.
        if (on) Operations::Binding(operation)();
    });
    return toggle;
}

}  // namespace

SettingsPanel& SettingsPanelContent::Build(SceneObject& canvas, SceneObject& host) {
    SceneObject& panel = MenuLook::MakePanel(canvas, "SettingsPanel", "SETTINGS");
    SceneObject& box = UiKit::MakePanel(panel, "SettingsBox", Centre({0.0f, -50.0f}, {820.0f, 480.0f}), MenuLook::kBoxColor);
    // The component is added before its fields are filled below, so nothing it does on being added
    // may rely on them.
    auto& settings = host.AddComponent<SettingsPanel>();
    settings.Panel = &panel;
    settings.MusicSlider = &MakeVolumeSlider(box, "MusicSlider", "MUSIC", 150.0f);
    settings.SFXSlider = &MakeVolumeSlider(box, "SFXSlider", "SOUND FX", 70.0f);
    UiKit::MakeText(box, "ControlsLabel", "CONTROLS", Centre({0.0f, -30.0f}, {400.0f, 50.0f}), 30.0f).color = MenuLook::kSubtle;
    auto& group = box.AddComponent<ToggleGroup>();
    // Buttons 220 wide at steps of 245 leave 25 between neighbours.
    settings.ButtonToggle = &MakeModeToggle(box, group, "ButtonToggle", "BUTTONS", -245.0f, "SettingsPanel.SetButtonControls");
    settings.TiltToggle = &MakeModeToggle(box, group, "TiltToggle", "TILT", 0.0f, "SettingsPanel.SetTiltControls");
    settings.SteeringToggle =
        &MakeModeToggle(box, group, "SteeringToggle", "WHEEL", 245.0f, "SettingsPanel.SetSteeringWheelControls");
    return settings;
}

// Works only on settings that Build has filled, while their panel exists, and the name must match
// the one Build gives the box.
SceneObject& SettingsPanelContent::Box(const SettingsPanel& settings) { return *settings.Panel->Find("SettingsBox"); }

}  // namespace rr
