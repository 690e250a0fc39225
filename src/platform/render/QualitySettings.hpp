#pragma once

#include <optional>
#include <string_view>

namespace rr {

enum class QualityPreset { Low, Medium, High };

// How much of the world the window draws: one preset for the whole process, chosen by the
// player (the display settings) or `--quality`, read by the renderer and the world builder.
// Headless runs keep the default; what the checks see never depends on it.
struct QualitySettings {
    QualityPreset preset = QualityPreset::Medium;

    static QualitySettings& Current();
    static void Reset();

    // "low", "medium" or "high"; nothing for anything else.
    static std::optional<QualityPreset> Parse(std::string_view name);
    static const char* Name(QualityPreset preset);
};

}  // namespace rr
