/*
 * Paints the world's canvases into one ImGui draw list, from scratch on each call. Draw notes
 * which panels are being opened, sorts the root canvases and sends each down Walk, which lays
 * objects out in canvas units, converts their rects to screen pixels, applies the opening effect
 * and calls Paint before going on to the children. Look travels down by value, so a change made
 * for one panel reaches its descendants but not its siblings. The screen size, pressed object,
 * openings and counters are members that Draw sets before the walk. Init has to come first,
 * because labels are skipped while there is no font.
 */
#include "desktop/UiPainter.hpp"

#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <vector>

#include "platform/animation/Animator.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiLayout.hpp"

namespace rr {
namespace {

// Products of image colour and tint can leave 0..1, hence the clamp before packing into bytes.
ImU32 Color(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return IM_COL32(int(c.r * 255.0f + 0.5f), int(c.g * 255.0f + 0.5f), int(c.b * 255.0f + 0.5f),
                    int(c.a * 255.0f + 0.5f));
}

// Ease-out: quick at first, settling at the end.
float Ease(float t) { return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); }

// Splits at spaces so that no line is wider than `width` (a word wider than that stands alone).
std::vector<std::string> WrapLines(ImFont* font, float pixels, const std::string& text, float width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The test is <= so that empty text, or text ending in a newline, still yields an empty last
    // line: "a\n" gives "a" and "".
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        size_t pos = 0;
        // An empty paragraph also enters once, with an empty word, and so keeps its blank line.
        // The loop ends because `pos` moves past the last space or the end each time.
        while (pos <= paragraph.size()) {
            size_t space = paragraph.find(' ', pos);
            if (space == std::string::npos) space = paragraph.size();
            const std::string word = paragraph.substr(pos, space - pos);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // Words are added greedily. At width 100, if "one two" measures 70 and "one two three"
            // 120, the lines are "one two" and "three". The check for an empty line lets an
            // overlong word through without putting a blank line before it.
            if (!line.empty() && font->CalcTextSizeA(pixels, 1e9f, 0.0f, candidate.c_str()).x > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            pos = space + 1;
        }
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

// False means that the built-in font is in use, not that the painter cannot draw. The sprite book
// is loaded in either case, and an exception from it passes through to the caller.
bool UiPainter::Init(const std::string& fontPath, const std::string& spritesPath, std::string& error) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    small_ = fontPath.empty() ? nullptr : io.Fonts->AddFontFromFileTTF(fontPath.c_str(), kSmallFont, &config);
    large_ = small_ ? io.Fonts->AddFontFromFileTTF(fontPath.c_str(), kLargeFont, &config) : nullptr;
    bool ok = true;
    // Both sizes are needed, so if either fails the atlas is emptied. That destroys a font that
    // did load, which is why both pointers are set again.
    if (!small_ || !large_) {
        io.Fonts->Clear();
        small_ = large_ = io.Fonts->AddFontDefault();
        error = "cannot read the font " + (fontPath.empty() ? std::string("(none found)") : fontPath) +
                "; using the built-in one";
        ok = false;
    }
    sprites_.Load(spritesPath);
    return ok;
}

// The small font is stretched up to 24 * 1.25 = 30 pixels; above that the 72-pixel one is scaled
// down, so 31 pixels already uses the large font.
ImFont* UiPainter::FontFor(float pixels) const { return pixels <= kSmallFont * 1.25f ? small_ : large_; }

void UiPainter::DrawLabel(ImDrawList& list, ImFont* font, const std::string& text, float pixels, int alignment,
                          glm::vec4 color, const Rect& rect) {
    if (!font || text.empty() || pixels < 1.0f || color.a <= 0.0f) return;
    const std::vector<std::string> lines = WrapLines(font, pixels, text, std::max(rect.w, 1.0f));
    const float lineHeight = pixels * 1.1f;
    const float total = lineHeight * float(lines.size());
    // The alignment counts across and then down: 5 gives column 2 and row 1, which is
    // right-aligned at middle height.
    const int column = alignment % 3, row = alignment / 3;  // TextAlignment's order
    // Three lines at 20 pixels take 3 * 22 = 66, so in a rect 100 high a middle row starts 17
    // below the top. Nothing is clipped here: a taller block runs past the rect.
    float y = row == 0 ? rect.y : row == 1 ? rect.y + (rect.h - total) * 0.5f : rect.y + rect.h - total;
    // The shadow fades with the text, from 110 at full alpha to 55 at half.
    const ImU32 shadow = IM_COL32(0, 0, 0, int(110 * std::clamp(color.a, 0.0f, 1.0f)));
    const float drop = std::max(1.0f, pixels * 0.05f);
    for (const std::string& line : lines) {
        const float w = font->CalcTextSizeA(pixels, 1e9f, 0.0f, line.c_str()).x;
        const float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.w - w) * 0.5f : rect.x + rect.w - w;
        list.AddText(font, pixels, ImVec2(x + drop, y + drop), shadow, line.c_str());
        list.AddText(font, pixels, ImVec2(x, y), Color(color), line.c_str());
        y += lineHeight;
    }
}

// Rebuilt on every Draw. Only panels still on their way are stored; one missing from the map is
// drawn at full size and alpha.
void UiPainter::CollectOpenings(const World& world) {
    opening_.clear();
    for (Animator* animator : world.FindComponents<Animator>()) {
        if (!animator->IsActiveAndEnabled() || !animator->Controller()) continue;
        const auto& states = animator->Controller()->States();
        const int index = animator->Controller()->StateIndex(animator->CurrentStateName());
        if (index < 0) continue;
        const AnimatorState& state = states[size_t(index)];
        // A state of no length has no time to grow over, so its panel simply appears.
        if (state.opens.empty() || state.length <= 0.0f) continue;
        const float t = std::clamp(animator->NormalizedTime(), 0.0f, 1.0f);
        // A finished opening is left out even while the animator remains in that state.
        if (t >= 1.0f) continue;
        if (SceneObject* panel = world.FindObject(state.opens)) opening_[panel] = t;
    }
}

void UiPainter::Draw(const World& world, glm::vec2 screen, ImDrawList& list, const SceneObject* pressed) {
    screen_ = screen;
    pressed_ = pressed;
    drawn_ = 0;
    cover_ = 0.0f;
    CollectOpenings(world);
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world.FindComponents<Canvas>()) {
        // A canvas nested under another is left out here because Walk reaches it through its root;
        // listing it too would paint it twice.
        if (canvas->Enabled() && UiLayout::RootCanvasObject(canvas->Obj()) == &canvas->Obj()) canvases.push_back(canvas);
    }
    // Stable, so canvases with equal order keep the order in which the world returned them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : canvases) {
        const float scale = canvas->ScaleFactor(screen);
        Look look;
        // Walk uses the scale for rects; the copy in Look is what Paint needs to size text.
        look.canvasScale = scale;
        Walk(list, canvas->Obj(), canvas->CanvasRect(screen), scale, look);
    }
}

void UiPainter::Walk(ImDrawList& list, const SceneObject& object, const Rect& canvasRect, float scale, Look look) {
    Rect screenRect = UiLayout::CanvasToScreen(canvasRect, scale, screen_);
    if (auto it = opening_.find(&object); it != opening_.end()) {
        // Halfway through, Ease(0.5) = 1 - 0.125 = 0.875, so the panel has 0.875 of its alpha and
        // a scale of 0.85 + 0.15 * 0.875, about 0.98. It starts at 85% of its size with no alpha.
        const float t = Ease(it->second);
        look.alpha *= t;
        look.pivot = glm::vec2(screenRect.x + screenRect.w * 0.5f, screenRect.y + screenRect.h * 0.5f);
        look.scale = 0.85f + 0.15f * t;
    }
    // Descendants scale about the panel's centre, not their own, so the group grows as one: with
    // the pivot at 400 and a scale of 0.9, a child at x 200 moves to 220. `canvasRect` stays
    // unscaled, and the layout below still works from it.
    if (look.scale != 1.0f) {
        screenRect.x = look.pivot.x + (screenRect.x - look.pivot.x) * look.scale;
        screenRect.y = look.pivot.y + (screenRect.y - look.pivot.y) * look.scale;
        screenRect.w *= look.scale;
        screenRect.h *= look.scale;
    }
    // Painted before the clip is pushed, so the clip set below applies to the children only.
    Paint(list, object, screenRect, look);

    bool clip = false;
    // A scroll rect without a viewport clips to its own rect; otherwise the viewport object does
    // the clipping, which the next loop finds out.
    if (const auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->Enabled() && !scroll->viewport) clip = true;
    // The loop runs at most once, so only the direct parent is asked: a viewport must be an
    // immediate child of its scroll rect to clip.
    for (const SceneObject* o = object.Parent(); o && !clip; o = nullptr)
        if (const auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->Enabled() && scroll->viewport.Get() == &object)
            clip = true;
    if (clip) list.PushClipRect(ImVec2(screenRect.x, screenRect.y),
                                ImVec2(screenRect.x + screenRect.w, screenRect.y + screenRect.h), true);
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = *object.Child(i);
        // An inactive child takes its whole subtree with it.
        if (!child.ActiveInHierarchy()) continue;
        const auto* transform = child.GetComponent<RectTransform>();
        // A child without a RectTransform passes on its parent's rect, so anything below it can
        // still be laid out.
        Walk(list, child, transform ? transform->ComputeRect(canvasRect) : canvasRect, scale, look);
    }
    if (clip) list.PopClipRect();
}

// The order is image, slider, toggle, text, so a label lies over its own background. An object
// with several of these still counts once in `drawn_`.
void UiPainter::Paint(ImDrawList& list, const SceneObject& object, const Rect& rect, const Look& look) {
    const auto* selectable = object.GetComponent<Selectable>();
    glm::vec4 tint(1.0f, 1.0f, 1.0f, look.alpha);
    if (selectable && selectable->Enabled()) {
        // Being disabled wins over being pressed.
        if (!selectable->IsInteractable()) tint *= glm::vec4(0.55f, 0.55f, 0.55f, 0.75f);
        else if (&object == pressed_) tint *= glm::vec4(0.75f, 0.75f, 0.75f, 1.0f);
    }
    bool drew = false;
    if (const auto* image = object.GetComponent<Image>(); image && image->Enabled()) {
        const float fill = image->FillAmount();
        const int method = static_cast<int>(image->fillMethod);
        if (image->sprite.empty()) {
            const float rounding = selectable ? std::min(rect.w, rect.h) * 0.2f : 0.0f;
            Rect shown = rect;
            if (method == 1) shown.w *= fill;
            if (method == 2) {
                shown.h *= fill;
                shown.y = rect.y + rect.h - shown.h;
            }
            if (method == 3) {
                // Borrows the book's radial fill. The sprite is white, so the image's colour comes
                // through unchanged, and any shape but Ring would give the same pie.
                SpriteBook::Sprite pie;
                pie.shape = SpriteBook::Shape::Rect;
                SpriteBook::Draw(list, large_, pie, rect, image->color * tint, fill, method);
            } else if (shown.w > 0.0f && shown.h > 0.0f) {
                // Only plain fills that reach all four window edges count as cover, not sprites,
                // radial fills or widgets. Two panels of alpha 0.5 give 1 - 0.5 * 0.5 = 0.75.
                if (!selectable && shown.x <= 0.0f && shown.y <= 0.0f && shown.x + shown.w >= screen_.x &&
                    shown.y + shown.h >= screen_.y)
                    cover_ = 1.0f - (1.0f - cover_) * (1.0f - std::clamp(image->color.a * tint.a, 0.0f, 1.0f));
                list.AddRectFilled(ImVec2(shown.x, shown.y), ImVec2(shown.x + shown.w, shown.y + shown.h),
                                   Color(image->color * tint), rounding);
                if (selectable && image->color.a * tint.a > 0.5f)  // a light top edge reads as a raised button
                    list.AddRectFilled(ImVec2(shown.x, shown.y), ImVec2(shown.x + shown.w, shown.y + shown.h * 0.45f),
                                       IM_COL32(255, 255, 255, int(40 * tint.a)), rounding);
            }
        } else {
            SpriteBook::Draw(list, large_, sprites_.Find(image->sprite), rect, image->color * tint, fill, method);
        }
        drew = true;
    }
    if (const auto* slider = object.GetComponent<Slider>(); slider && slider->Enabled()) {
        const float mid = rect.y + rect.h * 0.5f, track = std::max(4.0f, rect.h * 0.2f);
        // With x 100, width 200 and value 0.25, the handle sits at 150 and the bright part of the
        // track ends beneath it.
        const float x = rect.x + rect.w * slider->NormalizedValue();
        list.AddRectFilled(ImVec2(rect.x, mid - track * 0.5f), ImVec2(rect.x + rect.w, mid + track * 0.5f),
                           Color(glm::vec4(0.1f, 0.1f, 0.1f, 0.7f) * tint), track * 0.5f);
        list.AddRectFilled(ImVec2(rect.x, mid - track * 0.5f), ImVec2(x, mid + track * 0.5f),
                           Color(glm::vec4(1.0f, 0.65f, 0.1f, 1.0f) * tint), track * 0.5f);
        list.AddCircleFilled(ImVec2(x, mid), std::max(track, rect.h * 0.45f), Color(glm::vec4(1.0f) * tint), 24);
        drew = true;
    }
    if (const auto* toggle = object.GetComponent<Toggle>(); toggle && toggle->Enabled()) {
        // The switch keeps to the right end, leaving the left for a label. In a rect 50 high it is
        // 30 high and 54 wide, with a gap of 9 at the right.
        const float h = std::min(rect.h * 0.6f, 40.0f), w = h * 1.8f;
        const ImVec2 min(rect.x + rect.w - w - h * 0.3f, rect.y + (rect.h - h) * 0.5f);
        const glm::vec4 back = toggle->IsOn() ? glm::vec4(0.2f, 0.8f, 0.3f, 1.0f) : glm::vec4(0.3f, 0.3f, 0.3f, 1.0f);
        list.AddRectFilled(min, ImVec2(min.x + w, min.y + h), Color(back * tint), h * 0.5f);
        const float knob = toggle->IsOn() ? min.x + w - h * 0.5f : min.x + h * 0.5f;
        list.AddCircleFilled(ImVec2(knob, min.y + h * 0.5f), h * 0.42f, Color(glm::vec4(1.0f) * tint), 20);
        drew = true;
    }
    if (const auto* text = object.GetComponent<Text>(); text && text->Enabled()) {
        // Font sizes are in canvas units.
        const float pixels = text->fontSize * look.canvasScale * look.scale;
        DrawLabel(list, FontFor(pixels), text->text, pixels,
                  static_cast<int>(text->alignment), text->color * tint, rect);
        drew = true;
    }
    if (drew) ++drawn_;
}

}  // namespace rr
