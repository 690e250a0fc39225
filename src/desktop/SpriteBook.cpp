/*
 * Turns sprite names into shapes drawn through ImGui draw lists. Load fills the name table from
 * JSON, Find looks a name up and falls back to a default sprite, and Draw, being static, takes
 * whatever sprite the caller passes, found or made on the spot. Draw works out the colours and
 * then shows a partial fill in one of two ways: rings and radial fills build their geometry from
 * the fraction, while straight fills draw the whole shape under a clip rectangle. The shape
 * helpers expect a rect of positive size, which Draw checks before it calls them.
 */
#include "desktop/SpriteBook.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <imgui.h>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/assets/Assets.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/ui/Rect.hpp"

namespace rr {
namespace {

constexpr float kPi = 3.14159265f;

// The clamp keeps a channel from spilling into its neighbours when packed. Adding 0.5 rounds to
// the nearest byte: 0.5 gives int(127.5 + 0.5) = 128.
ImU32 Color(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return IM_COL32(int(c.r * 255.0f + 0.5f), int(c.g * 255.0f + 0.5f), int(c.b * 255.0f + 0.5f),
                    int(c.a * 255.0f + 0.5f));
}

// An absent key gives `fallback`, and three numbers get an alpha of 1. The indexing at the end
// needs four entries, so it relies on Fail not returning.
glm::vec4 ReadColor(const JsonReader& reader, const std::string& key, glm::vec4 fallback) {
    if (!reader.Has(key)) return fallback;
    const JsonReader field = reader.Field(key);
    std::vector<float> parts = field.AsArray([](JsonReader& item) { return item.AsFloat(); });
    if (parts.size() != 3 && parts.size() != 4) field.Fail("needs 3 or 4 numbers (red, green, blue, alpha)");
    if (parts.size() == 3) parts.push_back(1.0f);
    return {parts[0], parts[1], parts[2], parts[3]};
}

// A pie from the top, clockwise, `fill` of the full turn, inside the ellipse of `rect`.
void Pie(ImDrawList& list, const Rect& rect, float fill, ImU32 color) {
    const ImVec2 c(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f);
    // A full turn takes 48 steps and a quarter 12; the minimum of 3 keeps a small slice from
    // losing its arc. The centre goes into the path first because ImGui fills it as a fan from the
    // first point, which also suits pies of more than half a turn.
    const int steps = std::max(3, int(48 * fill));
    list.PathLineTo(c);
    for (int i = 0; i <= steps; ++i) {
        // Screen y points down, so -pi/2 is the top and growing angles run clockwise: a fill of
        // 0.25 ends at angle 0, the right side.
        const float a = -kPi * 0.5f + 2.0f * kPi * fill * float(i) / float(steps);
        list.PathLineTo(ImVec2(c.x + std::cos(a) * rect.w * 0.5f, c.y + std::sin(a) * rect.h * 0.5f));
    }
    list.PathFillConvex(color);
}

// The stroke is centred half its thickness inside the radius, so its outer edge lands on the rect.
// With r = 50 the thickness is 8, the middle line is at 46 and the band runs from 42 to 50. The
// back circle is drawn even when the fill is zero.
void Ring(ImDrawList& list, const Rect& rect, float fill, ImU32 color, ImU32 back) {
    const ImVec2 c(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f);
    const float r = std::min(rect.w, rect.h) * 0.5f;
    const float thickness = std::max(2.0f, r * 0.16f);
    list.AddCircle(c, r - thickness * 0.5f, back, 64, thickness);
    if (fill <= 0.0f) return;
    list.PathArcTo(c, r - thickness * 0.5f, -kPi * 0.5f, -kPi * 0.5f + 2.0f * kPi * fill, std::max(8, int(64 * fill)));
    list.PathStroke(color, 0, thickness);
}

void Star(ImDrawList& list, const Rect& rect, ImU32 color) {
    // The centre sits a little low because the top tip reaches a full radius up and the lowest
    // tips only about 0.81 of it down. In a 100 by 100 rect the star spans roughly y 3 to 93.
    const ImVec2 c(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.53f);
    const float outer = std::min(rect.w, rect.h) * 0.5f, inner = outer * 0.45f;
    ImVec2 points[10];
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi * 0.5f + kPi * float(i) / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        points[i] = ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    }
    // Concave: a fan of ten triangles round the centre, drawn without edge smoothing (which
    // would draw a faint seam along every shared edge), then the outline smoothed once.
    const ImDrawListFlags flags = list.Flags;
    // The list is shared with whatever is drawn next, so the flags are put back right after the
    // fan.
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (int i = 0; i < 10; ++i) list.AddTriangleFilled(c, points[i], points[(i + 1) % 10], color);
    list.Flags = flags;
    list.AddPolyline(points, 10, color, ImDrawFlags_Closed, 1.0f);
}

// Coordinates are fractions of the largest centred square, so a wide or tall rect does not stretch
// the hand.
void Finger(ImDrawList& list, const Rect& rect, ImU32 color) {
    const float u = std::min(rect.w, rect.h);
    const ImVec2 o(rect.x + (rect.w - u) * 0.5f, rect.y + (rect.h - u) * 0.5f);
    auto at = [&](float x, float y) { return ImVec2(o.x + x * u, o.y + y * u); };
    list.AddRectFilled(at(0.38f, 0.05f), at(0.56f, 0.6f), color, u * 0.09f);  // the pointing finger
    list.AddRectFilled(at(0.25f, 0.45f), at(0.82f, 0.95f), color, u * 0.16f);  // the fist
    // Finger and fist have the same colour; the outline comes last so that the finger stands out
    // against the fist.
    list.AddRect(at(0.38f, 0.05f), at(0.56f, 0.6f), IM_COL32(0, 0, 0, 90), u * 0.09f, 0, std::max(1.0f, u * 0.03f));
}

// Fitted into a centred box twice as wide as it is high: a 200 by 200 rect gives u = 200 and a
// picture 100 high, starting 50 below the top.
void Car(ImDrawList& list, const Rect& rect, ImU32 body, ImU32 glass) {
    const float u = std::min(rect.w, rect.h * 2.0f);
    const ImVec2 o(rect.x + (rect.w - u) * 0.5f, rect.y + (rect.h - u * 0.5f) * 0.5f);
    auto at = [&](float x, float y) { return ImVec2(o.x + x * u, o.y + y * u * 0.5f); };
    list.AddRectFilled(at(0.05f, 0.42f), at(0.95f, 0.78f), body, u * 0.05f);
    list.AddQuadFilled(at(0.25f, 0.42f), at(0.36f, 0.14f), at(0.66f, 0.14f), at(0.78f, 0.42f), body);
    list.AddQuadFilled(at(0.30f, 0.42f), at(0.39f, 0.2f), at(0.63f, 0.2f), at(0.72f, 0.42f), glass);
    for (float x : {0.25f, 0.75f}) {
        list.AddCircleFilled(at(x, 0.8f), u * 0.11f, IM_COL32(25, 25, 28, 255), 24);
        list.AddCircleFilled(at(x, 0.8f), u * 0.05f, IM_COL32(170, 170, 175, 255), 16);
    }
}

// The text height is `share` of the rect's, shrunk if the line would pass 92% of the width. In a
// rect 100 wide and 50 high, a share of 0.8 asks for 40 pixels; if that measures 184 wide, the
// size becomes 40 * 92 / 184 = 20. It is measured again because the centring needs the final
// extent.
void Label(ImDrawList& list, ImFont* font, const std::string& text, const Rect& rect, ImU32 color, float share) {
    if (!font || text.empty()) return;
    float size = rect.h * share;
    ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str());
    if (extent.x > rect.w * 0.92f) {
        size *= rect.w * 0.92f / extent.x;
        extent = font->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str());
    }
    const ImVec2 pos(rect.x + (rect.w - extent.x) * 0.5f, rect.y + (rect.h - extent.y) * 0.5f);
    const float shadow = std::max(1.0f, size * 0.04f);
    list.AddText(font, size, ImVec2(pos.x + shadow, pos.y + shadow), IM_COL32(0, 0, 0, 150), text.c_str());
    list.AddText(font, size, pos, color, text.c_str());
}

}  // namespace

void SpriteBook::Load(const std::string& path) {
    // Clearing first means a missing file, or an exception while reading, leaves the book empty
    // rather than half old. It also ends the life of references Find returned from the map.
    sprites_.clear();
    const std::optional<nlohmann::json> json = Assets::ReadJsonFileIfThere(path);
    if (!json) return;
    JsonReader reader(*json, path);
    reader.AllowOnly({"_about", "sprites"});
    sprites_ = reader.Map("sprites", [](JsonReader& entry) {
        entry.AllowOnly({"shape", "text", "color", "accent"});
        Sprite s;
        s.shape = entry.Enum<Shape>("shape", {{"rect", Shape::Rect}, {"round", Shape::Round}, {"ring", Shape::Ring},
                                              {"star", Shape::Star}, {"finger", Shape::Finger}, {"car", Shape::Car},
                                              {"card", Shape::Card}, {"label", Shape::Label}});
        s.text = entry.String("text", "");
        s.color = ReadColor(entry, "color", glm::vec4(1.0f));
        s.accent = ReadColor(entry, "accent", glm::vec4(1.0f));
        return s;
    });
}

// The reference points into the map or at `fallback_`, so it must not be kept across a Load.
const SpriteBook::Sprite& SpriteBook::Find(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? fallback_ : it->second;
}

void SpriteBook::Draw(ImDrawList& list, ImFont* font, const Sprite& sprite, const Rect& rect, glm::vec4 tint,
                      float fill, int fillMethod) {
    if (rect.w <= 0.0f || rect.h <= 0.0f || tint.a <= 0.0f) return;
    fill = std::clamp(fill, 0.0f, 1.0f);
    const ImU32 color = Color(sprite.color * tint);
    // The accent takes only the tint's alpha: it fades with the sprite but keeps its own colour
    // when the tint darkens the rest.
    const ImU32 accent = Color(sprite.accent * glm::vec4(1.0f, 1.0f, 1.0f, tint.a));
    // Rings go first because their fill runs round the circle whatever the method is: a horizontal
    // fill of 0.3 also shows 30% of the arc. Method 0 ignores the fill and shows it whole.
    if (sprite.shape == Shape::Ring) {
        Ring(list, rect, fillMethod == 0 ? 1.0f : fill, color, Color({0.0f, 0.0f, 0.0f, 0.35f * tint.a}));
        return;
    }
    // A radial fill replaces the sprite's own shape with a pie in its colour.
    if (fillMethod == 3) {
        Pie(list, rect, fill, color);
        return;
    }
    // Straight fills show the part of the sprite from the left or the bottom.
    Rect shown = rect;
    if (fillMethod == 1) shown.w = rect.w * fill;
    if (fillMethod == 2) {
        // The shown part grows up from the bottom edge: y 100, height 80 and fill 0.25 give a
        // height of 20 at y 160.
        shown.h = rect.h * fill;
        shown.y = rect.y + rect.h - shown.h;
    }
    if (shown.w <= 0.0f || shown.h <= 0.0f) return;
    const bool clipped = fillMethod == 1 || fillMethod == 2;
    // The shape keeps its full size and is cut, so half a star stays half a star and is not
    // squeezed. Passing true intersects with the clip already set, so a scroll view's limits still
    // hold.
    if (clipped) list.PushClipRect(ImVec2(shown.x, shown.y), ImVec2(shown.x + shown.w, shown.y + shown.h), true);
    const float rounding = std::min(rect.w, rect.h) * 0.18f;
    switch (sprite.shape) {
    case Shape::Rect: list.AddRectFilled(ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.w, rect.y + rect.h), color); break;
    case Shape::Round:
        list.AddRectFilled(ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.w, rect.y + rect.h), color, rounding);
        break;
    case Shape::Star: Star(list, rect, color); break;
    case Shape::Finger: Finger(list, rect, color); break;
    case Shape::Car: Car(list, rect, color, Color({0.6f, 0.8f, 0.95f, tint.a})); break;
    case Shape::Card:
        // ImGui takes the corners clockwise from the top left: the first two colours are the top
        // edge, the last two the bottom at 55% brightness.
        list.AddRectFilledMultiColor(ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.w, rect.y + rect.h), color, color,
                                     Color(sprite.color * tint * glm::vec4(0.55f, 0.55f, 0.55f, 1.0f)),
                                     Color(sprite.color * tint * glm::vec4(0.55f, 0.55f, 0.55f, 1.0f)));
        // The stripe covers 78% to 86% of the height, below the label's 75%, so the two do not
        // touch.
        list.AddRectFilled(ImVec2(rect.x, rect.y + rect.h * 0.78f), ImVec2(rect.x + rect.w, rect.y + rect.h * 0.86f),
                           accent);
        Label(list, font, sprite.text, Rect{rect.x, rect.y, rect.w, rect.h * 0.75f}, accent, 0.35f);
        break;
    case Shape::Label: Label(list, font, sprite.text, rect, color, 0.8f); break;
    // Rings have already returned above; the case only completes the switch.
    case Shape::Ring: break;
    }
    if (clipped) list.PopClipRect();
}

}  // namespace rr
