/*
 * Lets the player edit the saved display settings, with the save as the only source of truth. Each
 * setter goes through Change, which loads the settings, alters one field, saves them and redraws
 * the widgets from the result. The panel holds no copy of its own, so opening it simply loads and
 * shows what is stored.
 */
#include "menus/DisplayPanel.hpp"

#include <cmath>

#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

namespace rr {

void DisplayPanel::OnCreated() {
    Instance = this;
    Operations::Bind("DisplayPanel.OpenPanel", this, &DisplayPanel::OpenPanel);
    Operations::Bind("DisplayPanel.ClosePanel", this, &DisplayPanel::ClosePanel);
    Operations::Bind("DisplayPanel.SetFullScreen", this, &DisplayPanel::SetFullScreen);
    Operations::Bind("DisplayPanel.SetRenderScale", this, &DisplayPanel::SetRenderScale);
    Operations::Bind("DisplayPanel.SetVsync", this, &DisplayPanel::SetVsync);
    Operations::Bind("DisplayPanel.SetLowQuality", this, &DisplayPanel::SetLowQuality);
    Operations::Bind("DisplayPanel.SetMediumQuality", this, &DisplayPanel::SetMediumQuality);
    Operations::Bind("DisplayPanel.SetHighQuality", this, &DisplayPanel::SetHighQuality);
    Operations::Bind("DisplayPanel.SetFpsCounter", this, &DisplayPanel::SetFpsCounter);
    Operations::Bind("DisplayPanel.SetHrtf", this, &DisplayPanel::SetHrtf);
}

void DisplayPanel::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void DisplayPanel::OpenPanel() {
    // The widgets are filled before the panel is activated, so it does not appear with old values.
    ShowSettings(DisplaySettings::Load());
    Obj().SetActive(true);
}

void DisplayPanel::ClosePanel() { Obj().SetActive(false); }

// Loading afresh for each change keeps the other fields as last saved, including any altered
// elsewhere since the panel opened. The template can live in this source file because its only
// callers are the setters below.
template <class F>
void DisplayPanel::Change(F&& change) {
    DisplaySettings settings = DisplaySettings::Load();
    change(settings);
    settings.Save();
    ShowSettings(settings);
}

void DisplayPanel::SetFullScreen(bool on) { Change([on](DisplaySettings& s) { s.fullScreen = on; }); }
void DisplayPanel::SetVsync(bool on) { Change([on](DisplaySettings& s) { s.vsync = on; }); }
void DisplayPanel::SetFpsCounter(bool on) { Change([on](DisplaySettings& s) { s.fpsCounter = on; }); }
void DisplayPanel::SetHrtf(bool on) { Change([on](DisplaySettings& s) { s.hrtf = on; }); }
// The quality setters take no on/off value: calling one picks its preset, even if that preset is
// already chosen.
void DisplayPanel::SetLowQuality() { Change([](DisplaySettings& s) { s.quality = QualityPreset::Low; }); }
void DisplayPanel::SetMediumQuality() { Change([](DisplaySettings& s) { s.quality = QualityPreset::Medium; }); }
void DisplayPanel::SetHighQuality() { Change([](DisplaySettings& s) { s.quality = QualityPreset::High; }); }

void DisplayPanel::SetRenderScale(float scale) {
    // The scale is fitted before it is stored, and the redraw then moves the slider and percentage
    // to the fitted value rather than the requested one.
    Change([scale](DisplaySettings& s) { s.renderScale = DisplaySettings::FitRenderScale(scale); });
}

void DisplayPanel::ShowSettings(const DisplaySettings& settings) {
    // The widgets are set without notifying their listeners; otherwise a redraw could come back as
    // a new change and save again.
    if (Toggle* t = FullScreenToggle.Get()) t->SetIsOnWithoutNotify(settings.fullScreen);
    if (Toggle* t = VsyncToggle.Get()) t->SetIsOnWithoutNotify(settings.vsync);
    if (Toggle* t = FpsCounterToggle.Get()) t->SetIsOnWithoutNotify(settings.fpsCounter);
    if (Toggle* t = HrtfToggle.Get()) t->SetIsOnWithoutNotify(settings.hrtf);
    if (Slider* s = RenderScaleSlider.Get()) s->SetValueWithoutNotify(settings.renderScale);
    // Rounded rather than cut off: a scale of 0.666 reads "67%", where plain truncation would give
    // 66.
    if (Text* label = RenderScaleText.Get())
        label->text = std::to_string(int(std::lround(settings.renderScale * 100.0f))) + "%";
    const std::pair<Toggle*, QualityPreset> presets[] = {{LowQualityToggle.Get(), QualityPreset::Low},
                                                         {MediumQualityToggle.Get(), QualityPreset::Medium},
                                                         {HighQualityToggle.Get(), QualityPreset::High}};
    // Only the matching toggle is switched on; clearing the other two is left to their toggle
    // group.
    for (const auto& [toggle, preset] : presets)
        if (toggle && settings.quality == preset) toggle->SetIsOnWithoutNotify(true);
}

}  // namespace rr
