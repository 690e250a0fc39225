#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/ListenerList.hpp"
#include "platform/ui/Rect.hpp"

namespace rr {

class RectTransform;

// A scroll view: the content (a RectTransform object, usually a child of the viewport) is
// moved under the viewport. Normalized positions run 0..1 along each axis: horizontally 0
// shows the content's left edge and 1 its right edge; vertically 0 its bottom and 1 its top.
// Content no larger than the viewport along an axis reads 0 there and is not moved. Rects
// are measured at Input::ScreenSize(). Value-changed listeners get both positions whenever
// the content moves.
class ScrollRect : public Component {
public:
    Weak<SceneObject> content;
    Weak<SceneObject> viewport;  // absent: this object is the viewport
    bool horizontal = true;
    bool vertical = true;

    // Setting ignores the horizontal / vertical flags (they only govern dragging).
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetAxis(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetAxis(1, value); }
    glm::vec2 NormalizedPosition() const;

    // Moves the content by `delta` canvas units (y up) along the axes that scroll, never past
    // its edges. Returns whether it moved.
    bool Drag(glm::vec2 delta);

    int AddListener(std::function<void(glm::vec2)> listener) { return listeners_.Add(std::move(listener)); }
    bool RemoveListener(int id) { return listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }

private:
    struct Geometry {
        Rect view;
        Rect content;
        RectTransform* transform;
    };
    // Content and viewport rects in canvas units; nullopt (with an error line when `report`)
    // when there is no content with a RectTransform under a Canvas.
    std::optional<Geometry> Measure(bool report) const;
    void SetAxis(int axis, float value);

    ListenerList<glm::vec2> listeners_;
};

}  // namespace rr
