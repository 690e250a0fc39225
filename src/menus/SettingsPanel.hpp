#pragma once

#include <functional>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"

namespace rr {

// The settings panel: the music and effects volumes on two sliders, and how the car is
// steered on the touch screen (buttons, tilt or steering wheel) on three toggles. It sits in
// the menu, where the main menu initialises it, and in a level, where it initialises itself.
class SettingsPanel : public Component {
public:
    static inline thread_local SettingsPanel* Instance = nullptr;
    // Set by the classic run controller while it lives (its InitializeControls), so its
    // on-screen controls follow a mode chosen here; empty while there is none.
    static inline thread_local std::function<void()> ClassicRunControls;

    Weak<SceneObject> Panel;
    Weak<Slider> MusicSlider;
    Weak<Slider> SFXSlider;
    Weak<Toggle> ButtonToggle;
    Weak<Toggle> TiltToggle;
    Weak<Toggle> SteeringToggle;

    // Places the sliders at the sound manager's volumes, then listens to them (so placing
    // them writes nothing), and shows the current control mode.
    void Init();
    // In the menu through the panel history (with the back button); where there is no
    // history, a level, it shows the panel directly.
    void OpenPanel();
    void MusicSliderValueChanged();
    void SFXcSliderValueChanged();
    void InitControls();
    void SetButtonControls();
    void SetTiltControls();
    void SetSteeringWheelControls();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override;
    void OnDisabled() override;

private:
    void SetControls(int mode);
    void RemoveListeners();

    int musicListener_ = 0;
    int sfxListener_ = 0;
};

}  // namespace rr
