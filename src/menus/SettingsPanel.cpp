/*
 * Keeps the volume sliders and steering toggles in step with the sound manager and the vehicle
 * settings. Init copies the stored values into the widgets and then subscribes to the sliders;
 * after that a slider change runs through its listener to the sound manager. The three control
 * operations take the other direction, storing a mode and telling the classic run about it.
 * Disabling the component drops the slider listeners, and only another Init puts them back.
 */
#include "menus/SettingsPanel.hpp"

#include "audio/SoundManager.hpp"
#include "level_run/Gameplay.hpp"
#include "menus/BackStack.hpp"
#include "menus/MainMenu.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"

namespace rr {
namespace {

void Set(const Weak<Toggle>& toggle, bool on) {
    if (Toggle* t = toggle.Get()) t->SetIsOn(on);
}

}  // namespace

void SettingsPanel::OnCreated() {
    Instance = this;
    Operations::Bind("SettingsPanel.OpenPanel", this, &SettingsPanel::OpenPanel);
    Operations::Bind("SettingsPanel.SetButtonControls", this, &SettingsPanel::SetButtonControls);
    Operations::Bind("SettingsPanel.SetTiltControls", this, &SettingsPanel::SetTiltControls);
    Operations::Bind("SettingsPanel.SetSteeringWheelControls", this, &SettingsPanel::SetSteeringWheelControls);
}

void SettingsPanel::OnDestroyed() {
    // Another panel may have taken Instance since, so only its current holder clears it.
    if (Instance == this) Instance = nullptr;
}

void SettingsPanel::OnStart() {
    // In the menu the main menu initialises the panel; in a level nobody else does.
    if (Gameplay::Instance) Init();
}

void SettingsPanel::OnDisabled() { RemoveListeners(); }

void SettingsPanel::RemoveListeners() {
    // An id of 0 means nothing is subscribed; both ids return to 0 below, so a repeated call
    // removes nothing.
    if (Slider* music = MusicSlider.Get(); music && musicListener_) music->RemoveListener(musicListener_);
    if (Slider* sfx = SFXSlider.Get(); sfx && sfxListener_) sfx->RemoveListener(sfxListener_);
    musicListener_ = sfxListener_ = 0;
}

void SettingsPanel::Init() {
    SoundManager* sound = SoundManager::Instance;
    Slider* music = MusicSlider.Get();
    Slider* sfx = SFXSlider.Get();
    // All three are checked before anything is touched, so a failed Init leaves sliders, listeners
    // and toggles as they were.
    if (!sound || !music || !sfx) {
        Log::Error("SettingsPanel on " + Obj().Path() + ": no sound manager or volume sliders to show");
        return;
    }
    music->SetValue(sound->musicVolume);
    sfx->SetValue(sound->sfxVolume);
    // A second Init in one visit must not leave two listeners writing each change twice.
    RemoveListeners();
    // The listeners hold a weak handle instead of this, so a slider that outlives the panel finds
    // null and does nothing.
    Weak<SettingsPanel> self(this);
    musicListener_ = music->AddListener([self](float) {
        if (SettingsPanel* live = self.Get()) live->MusicSliderValueChanged();
    });
    sfxListener_ = sfx->AddListener([self](float) {
        if (SettingsPanel* live = self.Get()) live->SFXcSliderValueChanged();
    });
    InitControls();
}

void SettingsPanel::OpenPanel() {
    SceneObject* panel = Panel.Get();
    // A level keeps no panel history: there the panel opens over the pause panel by itself,
    // and its own close button hides it again.
    if (!BackStack::Instance) {
        if (panel) panel->SetActive(true);
        return;
    }
    if (MainMenu::Instance)
        if (SceneObject* back = MainMenu::Instance->BackButton.Get()) back->SetActive(true);
    if (panel) BackStack::Instance->Push(*panel);
}

void SettingsPanel::MusicSliderValueChanged() {
    if (SoundManager::Instance && MusicSlider) SoundManager::Instance->SetMusicVolume(MusicSlider->Value());
}

void SettingsPanel::SFXcSliderValueChanged() {
    if (SoundManager::Instance && SFXSlider) SoundManager::Instance->SetSFXVolume(SFXSlider->Value());
}

void SettingsPanel::InitControls() {
    // Each case sets all three toggles, so whatever they showed before, just the current mode's
    // toggle is asked to be on.
    switch (VehicleSettings::MobileMode()) {
        case MobileControlMode::SteeringWheel:
            Set(SteeringToggle, true);
            Set(TiltToggle, false);
            Set(ButtonToggle, false);
            break;
        case MobileControlMode::Tilt:
            Set(TiltToggle, true);
            Set(ButtonToggle, false);
            Set(SteeringToggle, false);
            break;
        case MobileControlMode::Buttons:
            Set(ButtonToggle, true);
            Set(TiltToggle, false);
            Set(SteeringToggle, false);
            break;
    }
}

void SettingsPanel::SetButtonControls() { SetControls(0); }
void SettingsPanel::SetTiltControls() { SetControls(1); }
void SettingsPanel::SetSteeringWheelControls() { SetControls(2); }

// Mode 0 is buttons, 1 tilt and 2 the steering wheel. The mode is stored before the callback runs,
// so that controls rebuilt from the settings see the new choice; calling an empty std::function
// would throw, hence the test.
void SettingsPanel::SetControls(int mode) {
    VehicleSettings::SetMobileModeIndex(mode);
    if (ClassicRunControls) ClassicRunControls();
}

}  // namespace rr
