#pragma once

#include <optional>
#include <string_view>

namespace rr {

enum class QualityPreset { Low, Medium, High };

// What a preset draws. The renderer reads its parts every frame (a change shows at once); the
// world builder reads the scenery's density when it builds a level (a change shows from the
// next level on).
struct QualityLevel {
    int shadowMapSize = 1024;     // texels along a side of the sun's shadow map; 0: no shadows
    float sceneryDensity = 1.0f;  // share of each scenery band's things that are placed
    float drawDistance = 1.0f;    // share of the fog's end within which small things are drawn
    float effects = 1.0f;         // share of the effects' particles
    float renderScale = 1.0f;     // share of the window's width and height the 3D scene is drawn at
    bool detail = true;           // per-pixel extras: the fine grid, fog and mipmap blending per pixel
    bool facetedGround = true;    // the ground's faces each lit on its own (else smooth, fewer vertices)
    int cloudSegments = 16;       // round each of a cloud's lumps
};

// How much of the world the window draws: one preset for the whole process, chosen by the
// player (the display settings) or `--quality`, read by the renderer and the world builder.
// Headless runs keep the default; what the checks see never depends on it.
struct QualitySettings {
    QualityPreset preset = QualityPreset::Medium;
    // Chosen for this run (`--quality`): the save's display setting does not replace it.
    bool chosenForRun = false;

    static QualitySettings& Current();
    static void Reset();

    // "low", "medium" or "high"; nothing for anything else.
    static std::optional<QualityPreset> Parse(std::string_view name);
    static const char* Name(QualityPreset preset);

    static const QualityLevel& Of(QualityPreset preset);
    const QualityLevel& Level() const { return Of(preset); }
};

}  // namespace rr
