#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/DisplaySettings.hpp"

namespace rr {

class Slider;
class Text;
class Toggle;

// The Display screen of the settings: full screen or a window, the render scale (the 3D
// scene drawn at that share of the window's size, 50% to 100%), vsync, the quality preset
// (one toggle each, in a group), the frame counter and sound placed for headphones. Every
// change goes to the save at once (DisplaySettings) and the window and the sound follow it.
// The component sits on the panel itself.
class DisplayPanel : public Component {
public:
    static inline thread_local DisplayPanel* Instance = nullptr;

    Weak<Toggle> FullScreenToggle;
    Weak<Slider> RenderScaleSlider;
    Weak<Text> RenderScaleText;
    Weak<Toggle> VsyncToggle;
    Weak<Toggle> LowQualityToggle;
    Weak<Toggle> MediumQualityToggle;
    Weak<Toggle> HighQualityToggle;
    Weak<Toggle> FpsCounterToggle;
    Weak<Toggle> HrtfToggle;

    void OpenPanel();
    void ClosePanel();
    void SetFullScreen(bool on);
    void SetRenderScale(float scale);
    void SetVsync(bool on);
    void SetLowQuality();
    void SetMediumQuality();
    void SetHighQuality();
    void SetFpsCounter(bool on);
    void SetHrtf(bool on);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    template <class F>
    void Change(F&& change);
    void ShowSettings(const DisplaySettings& settings);
};

}  // namespace rr
