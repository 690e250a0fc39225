#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace rr {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen; positions in screen pixels (origin top-left, y down).
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game reads.
enum class Key { Left, Right, Up, Down, W, A, S, D, Space, Shift, Escape, Enter, F11, Backspace };
enum class MouseButton { Left, Right, Middle };

// The state of the player's devices this frame, fed by the face (desktop: from SDL events;
// headless: by the scenario runner) and read by the game's hooks.
//
// Each frame the face calls BeginFrame, then feeds what happened, then ticks the world.
// "Down" and "Up" are edges that last one frame; a press and release within one frame
// reports both.
class Input {
public:
    // Ages last frame's state: Ended and Canceled touches vanish, the others become
    // Stationary with no delta (until moved again), key and button edges and the wheel clear.
    static void BeginFrame();
    // Forgets everything, the screen size included (tests).
    static void Reset();

    // Touches. SetTouches replaces them all; the others change one finger at a time.
    static void SetTouches(std::vector<Touch> touches);
    static void AddTouch(const Touch& touch);
    static void BeginTouch(int fingerId, glm::vec2 position);
    // A touch that began this frame stays Began; otherwise it becomes Moved.
    static void MoveTouch(int fingerId, glm::vec2 position);
    static void EndTouch(int fingerId, glm::vec2 position, bool canceled = false);
    static int TouchCount();
    // Out of range: an error line and a default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    // Mouse (position in screen pixels, like touches).
    static void SetMousePosition(glm::vec2 position);
    static glm::vec2 MousePosition();
    static void SetMouseButton(MouseButton button, bool down);
    static bool MouseButtonDown(MouseButton button);
    static bool MouseButtonHeld(MouseButton button);
    static bool MouseButtonUp(MouseButton button);
    // Wheel steps this frame (y positive away from the player).
    static void AddWheelDelta(glm::vec2 delta);
    static glm::vec2 WheelDelta();

    // Keys. A repeat (set down while held) makes no new edge.
    static void SetKey(Key key, bool down);
    static bool KeyDown(Key key);
    static bool KeyHeld(Key key);
    static bool KeyUp(Key key);

    // The window's size in pixels, which UI layout and the pointer use (1280x720 until set).
    static void SetScreenSize(glm::vec2 size);
    static glm::vec2 ScreenSize();
};

}  // namespace rr
