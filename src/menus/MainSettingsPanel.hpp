#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Toggle.hpp"

namespace rr {

class AudioSource;
class MasterSoundManager;

// The classic settings: on/off switches for sound and music (stored as 0 or 1 by the
// classic sound manager), the buttons and steering-wheel control modes, the privacy
// policy link, and an apply button that closes the panel with the menu's back step.
class MainSettingsPanel : public Component {
public:
    Weak<Toggle> ButtonToggle;
    Weak<Toggle> SteeringToggle;
    Weak<SceneObject> SoundON;
    Weak<SceneObject> SoundOFF;
    Weak<SceneObject> MusicON;
    Weak<SceneObject> MusicOFF;

    void InitializeGameSoundAndMusic();
    void ChangeSound();
    void ChangeMusic();
    void InitializeControls();
    void SetButtonControls();
    void SetSteeringWheelControls();
    void OpenPrivacyPolicy();
    void ApplySettings();

protected:
    void OnCreated() override;
    void OnStart() override;

private:
    void ShowSwitch(const Weak<SceneObject>& on, const Weak<SceneObject>& off, bool isOn, AudioSource* source);
    void Flip(float (MasterSoundManager::*stored)() const, void (MasterSoundManager::*store)(float),
              const Weak<SceneObject>& on, const Weak<SceneObject>& off, AudioSource* MasterSoundManager::*source);
    void Highlight(const Weak<Toggle>& chosen, const Weak<Toggle>& other);
};

}  // namespace rr
