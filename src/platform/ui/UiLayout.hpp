#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "platform/ui/Rect.hpp"

namespace rr {

class Canvas;
class SceneObject;

// Rects of objects under a Canvas, found by walking down from the outermost Canvas above
// them. An object without a RectTransform takes its parent's rect whole.
class UiLayout {
public:
    // The outermost object with a Canvas among `object` and its ancestors, or nullptr.
    static SceneObject* RootCanvasObject(const SceneObject& object);
    static Canvas* RootCanvas(const SceneObject& object);

    // In canvas units (origin bottom-left, y up); nullopt when not under a Canvas.
    static std::optional<Rect> CanvasRect(const SceneObject& object, glm::vec2 screenSize);
    // In screen pixels (origin top-left, y down, as windows and touches report them).
    static std::optional<Rect> ScreenRect(const SceneObject& object, glm::vec2 screenSize);

    // Between a canvas rect / point and the screen, for a canvas of that scale.
    static Rect CanvasToScreen(const Rect& rect, float scale, glm::vec2 screenSize);
    static glm::vec2 ScreenToCanvas(glm::vec2 point, float scale, glm::vec2 screenSize);
};

}  // namespace rr
