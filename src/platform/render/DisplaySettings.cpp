/*
 * Moves the display settings between the preference store and a plain struct, checking stored
 * values on the way in. Load swaps a bad value for its default and logs it. Save writes the
 * fields, passes the quality preset on and raises a revision counter held in the current engine
 * state, which a reader compares with the last one it saw.
 */
#include "platform/render/DisplaySettings.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace rr {
namespace {

bool ReadFlag(const char* key, bool fallback) {
    const int value = PreferenceStore::GetInt(key, fallback ? 1 : 0);
    if (value == 0 || value == 1) return value == 1;
    Log::Error(std::string("The save's ") + key + " is " + std::to_string(value) + " (0 or 1); using " +
               (fallback ? "1" : "0"));
    return fallback;
}

struct Changes {
    int revision = 0;
};

Changes& C() { return EngineState::Current().Get<Changes>(); }

}  // namespace

int DisplaySettings::Revision() { return C().revision; }

float DisplaySettings::FitRenderScale(float scale) {
    // NaN would survive the rounding and clamping below, so a non-finite scale becomes full scale.
    // A finite 0.73 gives round(14.6) = 15, which is 0.75.
    if (!std::isfinite(scale)) return kMaxRenderScale;
    return std::clamp(std::round(scale * 20.0f) / 20.0f, kMinRenderScale, kMaxRenderScale);
}

DisplaySettings DisplaySettings::Load() {
    DisplaySettings s;
    // The field's initial value serves as the fallback, so the defaults live in the struct alone.
    s.fullScreen = ReadFlag(kFullScreenKey, s.fullScreen);
    s.vsync = ReadFlag(kVsyncKey, s.vsync);
    s.fpsCounter = ReadFlag(kFpsCounterKey, s.fpsCounter);
    s.hrtf = ReadFlag(kHrtfKey, s.hrtf);
    const float scale = PreferenceStore::GetFloat(kRenderScaleKey, s.renderScale);
    // The range is tested before rounding, so a stored 0.49 is refused and logged, not lifted to
    // 0.5.
    if (std::isfinite(scale) && scale >= kMinRenderScale && scale <= kMaxRenderScale)
        s.renderScale = FitRenderScale(scale);
    else
        Log::Error("The save's " + std::string(kRenderScaleKey) + " is " + std::to_string(scale) +
                   " (0.5 to 1); using 1");
    const std::string quality = PreferenceStore::GetString(kQualityKey, QualitySettings::Name(s.quality));
    if (const auto preset = QualitySettings::Parse(quality))
        s.quality = *preset;
    else
        Log::Error("The save's " + std::string(kQualityKey) + " is \"" + quality + "\" (low, medium or high); using medium");
    return s;
}

void DisplaySettings::Save() const {
    PreferenceStore::SetInt(kFullScreenKey, fullScreen ? 1 : 0);
    PreferenceStore::SetFloat(kRenderScaleKey, FitRenderScale(renderScale));
    PreferenceStore::SetInt(kVsyncKey, vsync ? 1 : 0);
    PreferenceStore::SetString(kQualityKey, QualitySettings::Name(quality));
    PreferenceStore::SetInt(kFpsCounterKey, fpsCounter ? 1 : 0);
    PreferenceStore::SetInt(kHrtfKey, hrtf ? 1 : 0);
    QualitySettings::Current().preset = quality;
    // Raised last, so whoever reacts to the new revision finds the values already written.
    ++C().revision;
}

void DisplaySettings::ApplyQuality() { QualitySettings::Current().preset = Load().quality; }

}  // namespace rr
