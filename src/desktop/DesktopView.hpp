#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "desktop/AdOverlay.hpp"
#include "desktop/BackdropTarget.hpp"
#include "desktop/DesktopWindow.hpp"
#include "desktop/SceneGather.hpp"
#include "desktop/SceneRenderer.hpp"
#include "desktop/UiPainter.hpp"
#include "desktop/UiRenderer.hpp"
#include "platform/render/QualitySettings.hpp"
#include "platform/render/RenderSettings.hpp"

struct ImDrawList;

namespace rr {

class SceneObject;
class World;

// What the player sees: the window with the 3D scene through the main camera, the canvases
// over it and the ad overlay over everything. Drawing needs no input; input goes through
// DesktopInput, which asks the overlay first.
class DesktopView {
public:
    static constexpr const char* kTitle = "Ramp Rush";

    // Opens the window and readies the passes. `assetsRoot` holds ui/sprites.json.
    bool Open(const std::string& assetsRoot, std::string& error);
    bool IsOpen() const { return window_.IsOpen(); }

    // Draws one frame of `world` into the back buffer (not yet shown).
    void Draw(const World& world, const SceneObject* pressed, float realDelta);
    void Present() { window_.Present(); }
    // Writes the frame last drawn (the back buffer) as a PNG; false with `error` on failure.
    bool SavePng(const std::string& path, std::string& error);

    DesktopWindow& Window() { return window_; }
    // The share of the window's size the 3D scene is drawn at (0.5 to 1), then stretched
    // over the window; and the frame counter in the top-left corner.
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale_; }
    void SetFpsCounter(bool on) { fpsCounter_ = on; }
    AdOverlay& Overlay() { return overlay_; }
    const UiRenderer& Ui() const { return ui_; }
    glm::vec2 ScreenSize() const { return glm::vec2(window_.DrawableSize()); }
    const SceneFrame& LastScene() const { return frame_; }
    // Whether the last frame drew its 3D scene at a fraction of the window's size, behind a
    // full-screen panel that hid at least kBackdropCover of it.
    bool BackdropReduced() const { return backdropReduced_; }
    const SceneRenderer& Renderer() const { return renderer_; }

    static constexpr float kBackdropCover = 0.85f;
    // At this cover or more the 3D scene is not drawn at all.
    static constexpr float kBackdropHidden = 0.998f;
    static constexpr int kBackdropDivisor = 4;

private:
    // What the backdrop target's picture was drawn with: the scene (kept in `previous_`) and
    // these. `drawn`: the picture is in the target (and not drawn straight into the window).
    struct HeldScene {
        bool valid = false;
        glm::ivec2 target{0, 0};
        glm::vec4 clear{0.0f};
        RenderSettings settings;
        QualityPreset preset = QualityPreset::Medium;
        bool drawn = false;

        bool SameLook(const HeldScene& other) const {
            return valid && other.valid && target == other.target && clear == other.clear &&
                   settings == other.settings && preset == other.preset;
        }
    };

    static void ClearWindow(glm::ivec2 size, glm::vec4 color);
    // The 3D scene of `frame_` over the whole window: drawn, or its picture shown again when
    // nothing in it has changed since the last frame.
    void DrawScene(glm::ivec2 size, glm::vec4 clear, float cover);
    // Round the menu focus, when keys or a pad are in use.
    void DrawFocusRing(ImDrawList& list);
    void DrawFpsCounter(ImDrawList& list, float realDelta);
    // The 3D scene's size in a window of `size` at the quality preset's render scale and
    // the player's.
    glm::ivec2 ScaledSize(glm::ivec2 size) const;

    DesktopWindow window_;
    SceneRenderer renderer_;
    UiPainter painter_;
    UiRenderer ui_;
    AdOverlay overlay_;
    BackdropTarget backdrop_;
    SceneFrame frame_, previous_;
    HeldScene held_;
    bool sceneReady_ = false;
    bool uiReady_ = false;
    bool backdropReduced_ = false;
    float renderScale_ = 1.0f;
    bool fpsCounter_ = false;
    float smoothedDelta_ = 1.0f / 60.0f;
};

}  // namespace rr
