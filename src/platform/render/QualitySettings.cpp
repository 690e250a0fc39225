#include "platform/render/QualitySettings.hpp"

#include "platform/core/EngineState.hpp"

namespace rr {

QualitySettings& QualitySettings::Current() { return EngineState::Current().Get<QualitySettings>(); }

void QualitySettings::Reset() { Current() = QualitySettings{}; }

// Tuned for a software renderer (Mesa's llvmpipe) at 1280x720, where a frame's cost is nearly
// all per pixel: low draws the 3D scene at half the window's width and height without per-pixel
// extras; medium at full size; high adds the sun's shadow map (about a sixth more of the
// frame: the cars' round ground shadows stand in for it below high) and more scenery. Low also
// builds a level with fewer vertices: there the thread that submits the draws (transforming
// every vertex and setting up every triangle) is most of the 3D pass's cost.
const QualityLevel& QualitySettings::Of(QualityPreset preset) {
    static const QualityLevel low{0, 0.5f, 0.55f, 0.4f, 0.5f, false, false, 8};
    static const QualityLevel medium{0, 1.0f, 0.8f, 1.0f, 1.0f, true, true, 16};
    static const QualityLevel high{1024, 1.5f, 1.0f, 1.5f, 1.0f, true, true, 16};
    switch (preset) {
        case QualityPreset::Low: return low;
        case QualityPreset::High: return high;
        case QualityPreset::Medium: break;
    }
    return medium;
}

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
