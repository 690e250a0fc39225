#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>

#include "desktop/SpriteBook.hpp"
#include "platform/ui/Rect.hpp"

struct ImDrawList;
struct ImFont;

namespace rr {

class SceneObject;
class Text;
class World;

// Draws every canvas of the world with Dear ImGui's draw lists: each active object's image
// (sprite, colour, fill) and label at its rect, laid out at the canvas's reference
// resolution and scaled to the window, canvases by sort order, children over parents, the
// content of scroll views clipped to their viewport. A pressed widget darkens, one that
// takes no input greys out, sliders show their handle and toggles their switch. A panel
// that an animator's current state opens grows and fades in over that state.
class UiPainter {
public:
    // Font sizes the atlas holds; text of other sizes is scaled from the nearest larger one.
    static constexpr float kSmallFont = 24.0f;
    static constexpr float kLargeFont = 72.0f;

    // Needs a Dear ImGui context, before its first frame. `fontPath` is a TrueType file;
    // without it ImGui's own font is used (and `error` says so). The sprite book comes from
    // the assets (a malformed file throws AssetError).
    bool Init(const std::string& fontPath, const std::string& spritesPath, std::string& error);

    // `pressed` is the widget a finger holds down (drawn pressed), or nullptr.
    void Draw(const World& world, glm::vec2 screen, ImDrawList& list, const SceneObject* pressed);

    ImFont* FontFor(float pixels) const;
    const SpriteBook& Sprites() const { return sprites_; }
    // Objects drawn by the last Draw (tests and the benchmark).
    size_t DrawnObjects() const { return drawn_; }
    // How much of the 3D scene the last Draw hid: 0 when nothing covers the whole screen, 1
    // behind an opaque full-screen panel, 1 - (1 - a1)(1 - a2)... behind see-through ones.
    float ScreenCover() const { return cover_; }

    // A label inside `rect` (screen pixels): wrapped at its width, aligned as the Text says.
    static void DrawLabel(ImDrawList& list, ImFont* font, const std::string& text, float pixels, int alignment,
                          glm::vec4 color, const Rect& rect);

private:
    struct Look {
        float alpha = 1.0f;
        float scale = 1.0f;
        glm::vec2 pivot{0.0f};  // screen pixels the scale is about
        float canvasScale = 1.0f;
    };

    void CollectOpenings(const World& world);
    void Walk(ImDrawList& list, const SceneObject& object, const Rect& canvasRect, float scale, Look look);
    void Paint(ImDrawList& list, const SceneObject& object, const Rect& screenRect, const Look& look);

    glm::vec2 screen_{0.0f};
    const SceneObject* pressed_ = nullptr;
    std::unordered_map<const SceneObject*, float> opening_;  // panel -> 0..1 through its opening
    ImFont* small_ = nullptr;
    ImFont* large_ = nullptr;
    SpriteBook sprites_;
    size_t drawn_ = 0;
    float cover_ = 0.0f;
};

}  // namespace rr
