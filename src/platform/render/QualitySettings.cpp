#include "platform/render/QualitySettings.hpp"

#include "platform/core/EngineState.hpp"

namespace rr {

QualitySettings& QualitySettings::Current() { return EngineState::Current().Get<QualitySettings>(); }

void QualitySettings::Reset() { Current() = QualitySettings{}; }

std::optional<QualityPreset> QualitySettings::Parse(std::string_view name) {
    if (name == "low") return QualityPreset::Low;
    if (name == "medium") return QualityPreset::Medium;
    if (name == "high") return QualityPreset::High;
    return std::nullopt;
}

const char* QualitySettings::Name(QualityPreset preset) {
    switch (preset) {
        case QualityPreset::Low: return "low";
        case QualityPreset::High: return "high";
        case QualityPreset::Medium: break;
    }
    return "medium";
}

}  // namespace rr
