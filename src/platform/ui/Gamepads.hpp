#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// A game controller's buttons and axes, known by SDL's game-controller names ("a", "dpup",
// "leftx", "righttrigger").
enum class PadButton : std::uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Misc1, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
    Count,
};
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// The game controllers plugged in, fed by the face (desktop: SDL's game-controller events;
// headless: the scenario runner's virtual pad) and read by the game through the active pad:
// the one used last (a button pressed, or a stick or trigger moved beyond its dead zone)
// drives; until one is used, the one plugged in last. Edges last one frame, as keys' do
// (Input::BeginFrame ages them). Rumble requests wait for the face to play them.
class Gamepads {
public:
    struct Rumble {
        int pad = 0;
        float low = 0.0f;   // the heavy motor, 0..1
        float high = 0.0f;  // the light motor, 0..1
        float seconds = 0.0f;
    };

    static void Connect(int pad, std::string name, bool canRumble);
    // A pad pulled out: its buttons and axes read as released, and the pad used before it
    // (if any is still there) drives.
    static void Disconnect(int pad);
    static bool Connected(int pad);
    static int Count();
    static std::optional<int> ActivePad();
    static std::string ActiveName();

    // Feeding. Sticks -1..1 (y positive down, as SDL gives it), triggers 0..1; values are
    // clamped. A pad not connected yet is connected first (a device that speaks is there).
    static void SetButton(int pad, PadButton button, bool down);
    static void SetAxis(int pad, PadAxis axis, float value);

    // The active pad. Axis values have the dead zone taken out and the rest stretched back
    // to the full range, so a stick just past the dead zone reads just above 0.
    static bool ButtonHeld(PadButton button);
    static bool ButtonDown(PadButton button);
    static bool ButtonUp(PadButton button);
    static float Axis(PadAxis axis);
    // The axis as it was at the end of the last frame (for edges of axis-bound actions).
    static float PreviousAxis(PadAxis axis);
    static void SetDeadZones(float stick, float trigger);

    // Asks the active pad to rumble, if it can; the face plays what TakeRumbles hands it.
    static void RequestRumble(float low, float high, float seconds);
    static std::vector<Rumble> TakeRumbles();
    // Rumbles asked for since the run began (for scripts' `state`).
    static int RumbleCount();

    static const char* ButtonName(PadButton button);
    static std::optional<PadButton> ButtonFromName(std::string_view name);
    static const char* AxisName(PadAxis axis);
    static std::optional<PadAxis> AxisFromName(std::string_view name);

    // Ends a frame: edges clear, axes remember their value (Input::BeginFrame calls it).
    static void Age();
    static void Reset();
};

}  // namespace rr
