#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Object.hpp"

namespace rr {

class ScrollRect;
class SceneObject;
class World;

// Turns one pointer (a finger or the mouse) into widget presses, clicks and drags, as a
// player expects on a touch screen: a press selects the widget under it (in the
// EventSystem), and the release clicks it only if it is still over the same widget and the
// finger has not started dragging a scroll view. A press on a Slider sets it from the
// pointer's place along it, and moving keeps doing so.
//
// Positions are screen pixels (origin top-left, y down); layouts are measured at
// Input::ScreenSize(), in the current world. The pointer does not feed Input: the face
// reports touches and the mouse there itself.
class UiPointer {
public:
    // How far (screen pixels) a press inside a scroll view moves before it becomes a drag.
    static constexpr float kDragThreshold = 10.0f;

    // The widget that takes the pointer at `position`. The topmost pointer target under it
    // (an Image with raycastTarget, or any enabled widget), by canvas sortOrder, then by draw
    // order (children over parents, later siblings over earlier), with descendants of a
    // scroll view's viewport only where the viewport is. Resolved to the Button, Toggle,
    // Slider or ScrollRect on it or its nearest ancestor; nullptr when there is none (a
    // panel blocks the pointer) or that widget does not take input.
    static SceneObject* HitTest(const World& world, glm::vec2 screenSize, glm::vec2 position);

    void Press(glm::vec2 position);
    void Move(glm::vec2 position);
    // Returns whether it clicked a widget.
    bool Release(glm::vec2 position);
    // Forgets the press without clicking (a cancelled touch).
    void Cancel();
    SceneObject* PressedObject() const { return pressed_.Get(); }
    bool Dragging() const { return dragging_; }

    // A scripted tap on `object`, at once: selects it, adds to Input a touch that began and
    // ended at its screen centre this frame (phase Ended, so the world's next Tick sees it and
    // the following Input::BeginFrame removes it), and clicks the Button or presses the Toggle
    // on it if that takes input. Returns whether listeners ran. An object with neither gets
    // an error line.
    static bool ClickObject(SceneObject& object);

private:
    void SlideTo(glm::vec2 position) const;

    Weak<SceneObject> pressed_;
    Weak<ScrollRect> scroll_;
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 dragFrom_{0.0f};
    bool dragging_ = false;
};

}  // namespace rr
