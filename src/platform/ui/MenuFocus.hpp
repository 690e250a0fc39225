#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/ui/Rect.hpp"

namespace rr {

class SceneObject;
class World;

// The keyboard's and the pad's place in the menus: one focused control among those the
// player could press right now with the mouse (the controls of the top-most panel, which
// covers what is behind it; a scroll view's items count while the view itself can be
// reached). Arrows move it to the nearest control that way, Tab and Shift+Tab through
// them in reading order, accept presses it.
//
// The focus settles by itself: when the focused control can no longer be pressed (its
// panel closed, another opened over it) it goes to the first control of `FirstFocus`
// that can be (PLAY on the main menu), or else to the top-left one; a control of
// `FirstFocus` that shows up takes it too, so each panel opens with its primary control
// focused. A focused item of a scroll view is scrolled into sight.
class MenuFocus {
public:
    enum class Direction { Up, Down, Left, Right, Next, Previous };

    // Names of the primary controls of the panels, in the order they are preferred, and of
    // controls the focus never takes (the HUD's pause button: Esc is its key). Read from
    // `ui/desktop.json` unless set.
    static void SetFirstFocus(std::vector<std::string> names, std::vector<std::string> skips = {});
    static const std::vector<std::string>& FirstFocus();

    // The focused control after settling, or nullptr when nothing can be pressed.
    static SceneObject* Current(World& world);
    // The focused control as it last settled (the game settles it every frame).
    static SceneObject* Focused();
    // Moves the focus; returns whether it moved. A focused slider takes Left and Right as
    // steps of a tenth of its range instead.
    static bool Move(World& world, Direction direction);
    // Presses the focused button or toggle; returns whether listeners ran.
    static bool Press(World& world);
    // Puts the focus on `object` if it can be pressed (a click with the mouse).
    static void Follow(World& world, SceneObject* object);
    // Forgets the focus (tests, a new run).
    static void Reset();

    // Every control the focus may go to, in reading order (top to bottom, left to right).
    static std::vector<SceneObject*> Candidates(World& world);
    // The control's rect in screen pixels, as the focus ring is drawn round it.
    static std::optional<Rect> ScreenRect(const SceneObject& object);
};

}  // namespace rr
