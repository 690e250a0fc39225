/*
 * Finds the widget under a screen position and carries one press through to a click, a slider
 * change or a scroll. Raycast picks the topmost target across the canvases, and Resolve climbs
 * from it to the widget that owns it. Press stores that widget and the scroll view around it as
 * weak references, Move and Release act on them, and Cancel clears them. Release therefore needs a
 * preceding Press to click anything.
 */
#include "platform/ui/UiPointer.hpp"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiLayout.hpp"

namespace rr {
namespace {

bool IsPointerTarget(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        // An Image with raycastTarget off does not settle the answer: a later component on the
        // same object can still make it a target.
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            if (image->raycastTarget) return true;
        } else if (dynamic_cast<const Selectable*>(c.get()) || dynamic_cast<const ScrollRect*>(c.get())) {
            return true;
        }
    }
    return false;
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const glm::vec2 min = glm::max(a->Min(), b.Min());
    const glm::vec2 max = glm::min(a->Max(), b.Max());
    // Rects that do not overlap give a negative size, kept as it is because nullopt would mean no
    // clipping at all.
    return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

// The topmost pointer target of one canvas tree, in canvas units.
class CanvasRaycast {
public:
    CanvasRaycast(SceneObject& canvasObject, glm::vec2 point) : point_(point) {
        // Collected before the walk so that Walk can tell at each object whether it clips. A
        // ScrollRect without a viewport clips to its own object.
        for (ScrollRect* s : canvasObject.GetComponentsInChildren<ScrollRect>())
            if (s->Enabled()) viewports_.insert(s->viewport ? s->viewport.Get() : &s->Obj());
    }

    SceneObject* Run(SceneObject& canvasObject, const Rect& canvasRect) {
        Walk(canvasObject, canvasRect, std::nullopt);
        return top_;
    }

private:
    void Walk(SceneObject& object, const Rect& rect, std::optional<Rect> clip) {
        // The clip is passed by value, so it narrows this object and its descendants but not its
        // siblings.
        if (viewports_.count(&object)) clip = Intersect(clip, rect);
        if (rect.Contains(point_) && (!clip || clip->Contains(point_)) && IsPointerTarget(object))
            top_ = &object;  // drawn after every earlier hit, so over it
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            SceneObject& child = *object.Child(i);
            if (!child.ActiveInHierarchy()) continue;
            const auto* transform = child.GetComponent<RectTransform>();
            // Children are visited even when the point is outside this rect, since they may stick
            // out of it.
            Walk(child, transform ? transform->ComputeRect(rect) : rect, clip);
        }
    }

    glm::vec2 point_;
    std::unordered_set<const SceneObject*> viewports_;
    SceneObject* top_ = nullptr;
};

SceneObject* Raycast(const World& world, glm::vec2 screenSize, glm::vec2 position) {
    SceneObject* best = nullptr;
    int bestOrder = 0;
    for (Canvas* canvas : world.FindComponents<Canvas>()) {
        SceneObject& root = canvas->Obj();
        // A nested canvas is skipped here because the walk from its root canvas already covers it.
        if (!canvas->Enabled() || UiLayout::RootCanvasObject(root) != &root) continue;
        if (best && canvas->sortOrder < bestOrder) continue;  // a later canvas of equal order is over
        const float scale = canvas->ScaleFactor(screenSize);
        CanvasRaycast raycast(root, UiLayout::ScreenToCanvas(position, scale, screenSize));
        if (SceneObject* hit = raycast.Run(root, canvas->CanvasRect(screenSize))) {
            best = hit;
            bestOrder = canvas->sortOrder;
        }
    }
    return best;
}

// The widget that owns a hit on `object`: the nearest Selectable or ScrollRect at or above it.
SceneObject* Resolve(SceneObject& object) {
    for (SceneObject* o = &object; o; o = o->Parent()) {
        // A disabled Selectable is passed over, but an enabled one that takes no input ends the
        // search, so the press does not reach a widget behind or above it.
        if (auto* selectable = o->GetComponent<Selectable>(); selectable && selectable->Enabled())
            return selectable->IsInteractable() ? o : nullptr;
        if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled()) return o;
    }
    return nullptr;
}

// Press starts this from the raw hit, not the resolved widget, so a list can be dragged by a
// button inside it, even one that takes no input.
ScrollRect* ScrollAbove(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent())
        if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled())
            return scroll;
    return nullptr;
}

bool ClickWidget(SceneObject& object) {
    if (auto* button = object.GetComponent<Button>()) return button->Click();
    if (auto* toggle = object.GetComponent<Toggle>()) return toggle->Click();
    return false;
}

int FreeFingerId() {
    int id = 0;
    // One above the highest id in use: touches 0 and 3 give 4, and no touches give 0.
    for (const Touch& t : Input::Touches()) id = std::max(id, t.fingerId + 1);
    return id;
}

}  // namespace

SceneObject* UiPointer::HitTest(const World& world, glm::vec2 screenSize, glm::vec2 position) {
    SceneObject* hit = Raycast(world, screenSize, position);
    return hit ? Resolve(*hit) : nullptr;
}

void UiPointer::Press(glm::vec2 position) {
    // Clears an unfinished press first; a leftover dragging_ would skip the threshold and block
    // the click.
    Cancel();
    const World* world = World::Current();
    if (!world) return;
    SceneObject* hit = Raycast(*world, Input::ScreenSize(), position);
    SceneObject* widget = hit ? Resolve(*hit) : nullptr;
    pressed_ = Weak<SceneObject>(widget);
    scroll_ = Weak<ScrollRect>(ScrollAbove(hit));
    pressPosition_ = dragFrom_ = position;
    const bool selectable = widget && widget->GetComponent<Selectable>();
    // Pressing empty space, a plain panel or a bare scroll view clears the selection.
    if (EventSystem::Instance) EventSystem::Instance->SetSelectedObject(selectable ? widget : nullptr);
    SlideTo(position);
}

void UiPointer::Move(glm::vec2 position) {
    // A pressed slider keeps the pointer to itself, so a scroll view around it stays still.
    if (SceneObject* pressed = pressed_.Get(); pressed && pressed->GetComponent<Slider>()) {
        SlideTo(position);
        return;
    }
    ScrollRect* scroll = scroll_.Get();
    if (!scroll) return;
    // dragFrom_ is not moved while below the threshold, so the first drag catches up: moves to 6
    // and then 12 pixels from the press pass on all 12.
    if (!dragging_ && glm::length(position - pressPosition_) < kDragThreshold) return;
    dragging_ = true;
    const glm::vec2 screen = Input::ScreenSize();
    Canvas* canvas = UiLayout::RootCanvas(scroll->Obj());
    const float scale = canvas ? canvas->ScaleFactor(screen) : 1.0f;
    const glm::vec2 delta = position - dragFrom_;
    scroll->Drag(glm::vec2(delta.x, -delta.y) / scale);  // screen y runs down, canvas y up
    dragFrom_ = position;
}

bool UiPointer::Release(glm::vec2 position) {
    // Handled as a move first, so a last jump past the threshold counts as a drag and not as a
    // click.
    Move(position);
    bool clicked = false;
    SceneObject* pressed = pressed_.Get();
    const World* world = World::Current();
    // The hit test is repeated because the widget may have moved, been covered or stopped taking
    // input since the press.
    if (!dragging_ && pressed && world && HitTest(*world, Input::ScreenSize(), position) == pressed)
        clicked = ClickWidget(*pressed);
    Cancel();
    return clicked;
}

void UiPointer::Cancel() {
    pressed_.Reset();
    scroll_.Reset();
    dragging_ = false;
}

void UiPointer::SlideTo(glm::vec2 position) const {
    SceneObject* pressed = pressed_.Get();
    Slider* slider = pressed ? pressed->GetComponent<Slider>() : nullptr;
    // Checked on each move, since the slider can stop taking input while it is held.
    if (!slider || !slider->IsInteractable()) return;
    const std::optional<Rect> rect = UiLayout::ScreenRect(*pressed, Input::ScreenSize());
    if (!rect || rect->w <= 0.0f) return;
    // With the rect at x 100 and 200 wide, a pointer at 150 gives 0.25. Beyond the ends the result
    // is below 0 or above 1 and is passed on unchanged.
    slider->SetNormalizedValue((position.x - rect->x) / rect->w);
}

bool UiPointer::ClickObject(SceneObject& object) {
    if (EventSystem::Instance) EventSystem::Instance->SetSelectedObject(&object);
    const glm::vec2 screen = Input::ScreenSize();
    const std::optional<Rect> rect = UiLayout::ScreenRect(object, screen);
    const glm::vec2 centre = rect ? rect->Center() : glm::vec2(0.0f);
    // Selection and touch come before the widget check, so they happen even when the object has
    // nothing to click.
    Input::AddTouch(Touch{FreeFingerId(), centre, glm::vec2(0.0f), TouchPhase::Ended});
    if (!object.GetComponent<Button>() && !object.GetComponent<Toggle>()) {
        Log::Error("Scripted click on " + object.Path() + ": it has no Button or Toggle");
        return false;
    }
    return ClickWidget(object);
}

}  // namespace rr
