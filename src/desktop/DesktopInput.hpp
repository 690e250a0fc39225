#pragma once

#include <glm/vec2.hpp>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Gamepads.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/InputBindings.hpp"
#include "platform/ui/MenuFocus.hpp"
#include "platform/ui/UiPointer.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace rr {

class DesktopView;
class World;

// Turns SDL's events into the game's input for one frame. The mouse is a finger (a touch
// with its phases, finger 0) and also the mouse; real touches are fingers 1 and up. A press
// goes to the ad overlay first, then to the game's widgets (UiPointer). Keys and game
// controllers (SDL's game-controller interface, hot-plugged) go to `Input` and `Gamepads`,
// where the car reads them through the player's bindings (`InputBindings`). A press bound to
// the camera changes the chase camera's mode; one bound to pause (or, when no car is being
// driven, to back) presses the first shown control of `escapePresses` (pause, resume,
// close, back); when no car is being driven, the menu keys and buttons (arrows, Tab, the
// d-pad and left stick, Return, the pad's A) move and press the menu focus (MenuFocus). F11
// switches full screen. Leaving the window and coming back pauses and
// resumes the game. Scripts press keys and pad buttons through SetKey and SetPadButton,
// the same way.
class DesktopInput {
public:
    DesktopInput() = default;
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    struct Result {
        bool quit = false;
    };

    // Names of the controls Esc presses, the first that is shown and takes input.
    std::vector<std::string> escapePresses;
    // In the window the consent form and a full-screen ad are drawn over the game and take
    // accept and back first (AdOverlay::MenuKey); headless runs leave them to scripts.
    bool keysToOverlay = false;

    // Reads every waiting event. With `playerInput` false (a scripted run) only the window's
    // own events are handled: closing, resizing, full screen.
    Result Pump(DesktopView& view, World* world, bool playerInput);
    // Starts SDL's game-controller support with its mapping database (and the file
    // `mappings` in SDL's format, where there is one); pads plugged in now or later connect.
    void OpenPads(const std::string& mappings);
    // Plays the rumbles the game asked for on the pads that have motors.
    void PlayRumbles();
    const SceneObject* Pressed() const { return pointer_.PressedObject(); }

    // The mouse pressed and released at `position` (screen pixels), as SDL reports it.
    void PressAt(DesktopView& view, glm::vec2 position);
    void ReleaseAt(glm::vec2 position);
    // A key goes down or up, with what a press does beyond the game reading it (pause, back,
    // camera).
    void SetKey(World* world, Key key, bool down, bool repeat = false);
    // A pad's button, likewise.
    void SetPadButton(World* world, int pad, PadButton button, bool down);
    // A pad's stick or trigger moves (the left stick also walks the menus).
    void SetPadAxis(World* world, int pad, PadAxis axis, float value);
    // The chase camera's next mode.
    static void ChangeCamera();

private:
    void Handle(const SDL_Event& event, DesktopView& view, World* world, Result& result);
    void HandlePad(const SDL_Event& event, World* world);
    // What a press of a key or button bound to these actions does beyond being read.
    void Pressed(World* world, bool camera, bool pause, bool back);
    void PressEscape(World& world);
    // Menu keys and buttons move the focus and press the focused control, unless a car is
    // being driven or a binding is being listened for.
    static bool InMenus(World* world);
    // Accept and back go to the consent form or a full-screen ad first, while one shows.
    bool Overlaid(const std::function<bool(InputAction)>& uses) const;
    static void Navigate(World* world, MenuFocus::Direction direction);
    static void NavigateBy(World* world, const std::function<bool(InputAction)>& uses, bool accept);
    static void ScrollUnderMouse(World& world, glm::vec2 steps);
    static void ToggleFullScreen(DesktopView& view);
    glm::vec2 Pixels(DesktopView& view, float x, float y) const;

    UiPointer pointer_;
    bool mouseDown_ = false;
    bool mouseToOverlay_ = false;
    bool focusLost_ = false;
    bool padsOpen_ = false;
    std::map<int, _SDL_GameController*> pads_;  // by SDL's joystick instance id
};

}  // namespace rr
