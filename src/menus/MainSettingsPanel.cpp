/*
 * Keeps the settings panel, the stored values and the running audio in step. Sound and music share
 * one path: Flip works out the new state and stores it, and ShowSwitch puts it on the on/off
 * objects and the audio source. The control modes go to VehicleSettings, with the two toggles
 * coloured to match. On start the panel is brought in line with what is stored.
 */
#include "menus/MainSettingsPanel.hpp"

#include "ads/PageAddresses.hpp"
#include "audio/MasterSoundManager.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"
#include "profile/GameManager.hpp"

namespace rr {
namespace {

constexpr glm::vec4 kChosen{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kNotChosen{1.0f, 1.0f, 1.0f, 1.0f};

// A toggle's target graphic is the image on its own object.
void Colour(const Weak<Toggle>& toggle, const glm::vec4& colour) {
    Toggle* t = toggle.Get();
    // A toggle that is gone, or has no image on its object, is skipped without an error.
    if (Image* image = t ? t->Obj().GetComponent<Image>() : nullptr) image->color = colour;
}

}  // namespace

void MainSettingsPanel::OnCreated() {
    Operations::Bind("MainSettingsPanel.ChangeSound", this, &MainSettingsPanel::ChangeSound);
    Operations::Bind("MainSettingsPanel.ChangeMusic", this, &MainSettingsPanel::ChangeMusic);
    Operations::Bind("MainSettingsPanel.SetButtonControls", this, &MainSettingsPanel::SetButtonControls);
    Operations::Bind("MainSettingsPanel.SetSteeringWheelControls", this, &MainSettingsPanel::SetSteeringWheelControls);
    Operations::Bind("MainSettingsPanel.OpenPrivacyPolicy", this, &MainSettingsPanel::OpenPrivacyPolicy);
    Operations::Bind("MainSettingsPanel.ApplySettings", this, &MainSettingsPanel::ApplySettings);
}

void MainSettingsPanel::OnStart() {
    InitializeGameSoundAndMusic();
    InitializeControls();
}

void MainSettingsPanel::ShowSwitch(const Weak<SceneObject>& on, const Weak<SceneObject>& off, bool isOn,
                                   AudioSource* source) {
    Show(on, isOn);
    Show(off, !isOn);
    // The volume is set on the source as well as stored, so a switch is heard at once. A null
    // source still gets its on/off objects updated.
    if (source) source->SetVolume(isOn ? 1.0f : 0.0f);
}

void MainSettingsPanel::InitializeGameSoundAndMusic() {
    MasterSoundManager* sound = MasterSoundManager::Instance;
    if (!sound) return;
    // The exact comparison makes a stored 0.5 show as off and sets the source to 0, while the
    // stored value itself stays 0.5 until the switch is pressed.
    ShowSwitch(SoundON, SoundOFF, sound->PP_SoundVolume() == 1.0f, sound->SFXSoundSource);
    ShowSwitch(MusicON, MusicOFF, sound->PP_MusicVolume() == 1.0f, sound->MusicSource);
}

void MainSettingsPanel::ChangeSound() {
    // Member pointers pick the sound or music half of the manager, so both switches follow the
    // same rules in Flip.
    Flip(&MasterSoundManager::PP_SoundVolume, &MasterSoundManager::SetPP_SoundVolume, SoundON, SoundOFF,
         &MasterSoundManager::SFXSoundSource);
}

void MainSettingsPanel::ChangeMusic() {
    Flip(&MasterSoundManager::PP_MusicVolume, &MasterSoundManager::SetPP_MusicVolume, MusicON, MusicOFF,
         &MasterSoundManager::MusicSource);
}

// Only a stored 1 counts as on, so anything else (a 0.5 from elsewhere) turns on.
void MainSettingsPanel::Flip(float (MasterSoundManager::*stored)() const, void (MasterSoundManager::*store)(float),
                             const Weak<SceneObject>& on, const Weak<SceneObject>& off,
                             AudioSource* MasterSoundManager::*source) {
    MasterSoundManager* sound = MasterSoundManager::Instance;
    if (!sound) return;
    // With 1 stored, turnOn is false: 0 is stored, the off object appears and the source goes to
    // 0. The next press finds 0 and reverses all three.
    const bool turnOn = (sound->*stored)() != 1.0f;
    (sound->*store)(turnOn ? 1.0f : 0.0f);
    ShowSwitch(on, off, turnOn, sound->*source);
}

void MainSettingsPanel::Highlight(const Weak<Toggle>& chosen, const Weak<Toggle>& other) {
    Colour(chosen, kChosen);
    Colour(other, kNotChosen);
}

// The tilt mode has no toggle here: then neither is highlighted nor changed.
void MainSettingsPanel::InitializeControls() {
    const MobileControlMode mode = VehicleSettings::MobileMode();
    if (mode == MobileControlMode::Tilt) return;
    // Past the tilt check, a mode other than the steering wheel counts as buttons.
    const bool wheel = mode == MobileControlMode::SteeringWheel;
    const Weak<Toggle>& chosen = wheel ? SteeringToggle : ButtonToggle;
    const Weak<Toggle>& other = wheel ? ButtonToggle : SteeringToggle;
    // The chosen toggle goes on before the other goes off, so the pair is not left with both off
    // in between.
    if (Toggle* t = chosen.Get()) t->SetIsOn(true);
    Highlight(chosen, other);
    if (Toggle* t = other.Get()) t->SetIsOn(false);
}

void MainSettingsPanel::SetButtonControls() {
    // Changes the mode and the colours but not the on state of either toggle.
    VehicleSettings::SetMobileMode(MobileControlMode::Buttons);
    Highlight(ButtonToggle, SteeringToggle);
}

void MainSettingsPanel::SetSteeringWheelControls() {
    VehicleSettings::SetMobileMode(MobileControlMode::SteeringWheel);
    Highlight(SteeringToggle, ButtonToggle);
}

void MainSettingsPanel::OpenPrivacyPolicy() {
    try {
        Application::OpenUrl(PageAddresses::Load().privacyPolicy);
    } catch (const AssetError& e) {
        Log::Error(std::string(e.what()) + "; the privacy policy page does not open");
    }
}

void MainSettingsPanel::ApplySettings() {
    // Nothing is saved here, as each switch and control choice took effect when it was pressed.
    if (GameManager::Instance) GameManager::Instance->HandleBackButton();
}

}  // namespace rr
