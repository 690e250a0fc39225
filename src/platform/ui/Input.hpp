#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>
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

// The keys of a keyboard that the game can read and bind, each known by SDL's name for it
// ("Return", "Left Shift", "Keypad 5"): Input::KeyName and Input::KeyFromName.
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Return, Escape, Backspace, Tab, Space,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Insert, Delete, Home, End, PageUp, PageDown,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Grave, Comma, Period, Slash,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    Count,
    Enter = Return,
};
enum class MouseButton { Left, Right, Middle };

// Where the player's last input came from: the HUD and the menus show what suits it (key
// labels, the on-screen controls). The mouse counts as touch: it is the desktop's finger.
enum class InputDevice { None, Keyboard, Gamepad, Touch };

// The state of the player's devices this frame, fed by the face (desktop: from SDL events;
// headless: by the scenario runner) and read by the game's hooks.
//
// Each frame the face calls BeginFrame, then feeds what happened, then ticks the world.
// "Down" and "Up" are edges that last one frame; a press and release within one frame
// reports both.
class Input {
public:
    // Ages last frame's state: Ended and Canceled touches vanish, the others become
    // Stationary with no delta (until moved again), key, button and pad edges and the wheel
    // clear.
    static void BeginFrame();
    // Forgets everything, the screen size and the pads included (tests).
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
    // SDL's name of the key ("Return", "Left Shift").
    static const char* KeyName(Key key);
    // The key of an SDL key name, in any case ("return", "UP"); "Enter" and "Shift" are the
    // Return and left Shift keys. Nothing for a name that is no key.
    static std::optional<Key> KeyFromName(std::string_view name);

    // The device of the last press, touch, key or pad input beyond its dead zone.
    static InputDevice LastDevice();
    static void NoteDevice(InputDevice device);
    static const char* DeviceName(InputDevice device);  // "keyboard", "gamepad", "touch", "none"

    // The window's size in pixels, which UI layout and the pointer use (1280x720 until set).
    static void SetScreenSize(glm::vec2 size);
    static glm::vec2 ScreenSize();
};

}  // namespace rr
