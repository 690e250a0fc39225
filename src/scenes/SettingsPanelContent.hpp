#pragma once

namespace rr {

class SceneObject;
class SettingsPanel;

// The settings panel as both the menu and a level show it: under the canvas the hidden
// "SettingsPanel" panel with its "SettingsBox" (the music and effects sliders, the three
// control-mode toggles in one group), and the SettingsPanel component on `host`, an object
// that stays active so that hiding the panel never stops the component listening. What
// opens and closes the panel differs by scene; each scene adds its own buttons to the box.
class SettingsPanelContent {
public:
    static SettingsPanel& Build(SceneObject& canvas, SceneObject& host);
    // The box inside the panel that holds the controls.
    static SceneObject& Box(const SettingsPanel& settings);
};

}  // namespace rr
