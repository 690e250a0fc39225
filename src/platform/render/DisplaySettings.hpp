#pragma once

#include <string>

#include "platform/render/QualitySettings.hpp"

namespace rr {

// How the player wants the window: full screen or a window, the share of the window's
// size the 3D scene is drawn at (then stretched over it), vsync, the quality preset and
// the frame counter; and, on the same screen, sound placed for headphones (head-related
// filters). Kept in the save ("display_fullScreen", "display_renderScale", "display_vsync",
// "display_quality" (low, medium, high), "display_fpsCounter", "HRTF"); the window and the
// sound apply them at start and whenever they change, the quality preset goes to
// QualitySettings. A stored value out of range reads as the default, with one error line.
struct DisplaySettings {
    static constexpr const char* kFullScreenKey = "display_fullScreen";
    static constexpr const char* kRenderScaleKey = "display_renderScale";
    static constexpr const char* kVsyncKey = "display_vsync";
    static constexpr const char* kQualityKey = "display_quality";
    static constexpr const char* kFpsCounterKey = "display_fpsCounter";
    static constexpr const char* kHrtfKey = "HRTF";
    static constexpr float kMinRenderScale = 0.5f;
    static constexpr float kMaxRenderScale = 1.0f;

    bool fullScreen = false;
    float renderScale = 1.0f;
    bool vsync = true;
    QualityPreset quality = QualityPreset::Medium;
    bool fpsCounter = false;
    bool hrtf = false;

    static DisplaySettings Load();
    // Writes every setting to the save (unchanged ones touch nothing) and hands the quality
    // preset to QualitySettings.
    void Save() const;
    // The save's quality preset, into QualitySettings (at start).
    static void ApplyQuality();
    // Goes up with every Save, so the window knows when to apply them again.
    static int Revision();
    // The scale rounded to twentieths and kept in range.
    static float FitRenderScale(float scale);

    bool operator==(const DisplaySettings&) const = default;
};

}  // namespace rr
