/*
 * Computes where an object lies by finding the outermost canvas above it and applying each
 * RectTransform on the way back down. ScreenRect builds on CanvasRect and then converts units with
 * the canvas scale. Nothing is cached, so each call walks the hierarchy again.
 */
#include "platform/ui/UiLayout.hpp"

#include <vector>

#include "platform/core/SceneObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace rr {

SceneObject* UiLayout::RootCanvasObject(const SceneObject& object) {
    SceneObject* root = nullptr;
    // The walk does not stop at the first match: the last one found is the outermost canvas.
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (o->GetComponent<Canvas>()) root = const_cast<SceneObject*>(o);
    return root;
}

Canvas* UiLayout::RootCanvas(const SceneObject& object) {
    SceneObject* root = RootCanvasObject(object);
    return root ? root->GetComponent<Canvas>() : nullptr;
}

std::optional<Rect> UiLayout::CanvasRect(const SceneObject& object, glm::vec2 screenSize) {
    SceneObject* root = RootCanvasObject(object);
    if (!root) return std::nullopt;
    std::vector<const SceneObject*> chain;  // from the object up to the canvas, exclusive
    for (const SceneObject* o = &object; o != root; o = o->Parent()) chain.push_back(o);
    Rect rect = root->GetComponent<Canvas>()->CanvasRect(screenSize);
    // A rect is computed from its parent's, so the chain is read backwards, starting just below
    // the canvas.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const auto* transform = (*it)->GetComponent<RectTransform>()) rect = transform->ComputeRect(rect);
    return rect;
}

std::optional<Rect> UiLayout::ScreenRect(const SceneObject& object, glm::vec2 screenSize) {
    const std::optional<Rect> rect = CanvasRect(object, screenSize);
    if (!rect) return std::nullopt;
    return CanvasToScreen(*rect, RootCanvas(object)->ScaleFactor(screenSize), screenSize);
}

Rect UiLayout::CanvasToScreen(const Rect& rect, float scale, glm::vec2 screenSize) {
    // At scale 2 on a screen 1080 high, a rect with y 100 and h 50 gets its top at 1080 - 300 =
    // 780.
    return Rect{rect.x * scale, screenSize.y - (rect.y + rect.h) * scale, rect.w * scale, rect.h * scale};
}

glm::vec2 UiLayout::ScreenToCanvas(glm::vec2 point, float scale, glm::vec2 screenSize) {
    return glm::vec2(point.x, screenSize.y - point.y) / scale;
}

}  // namespace rr
