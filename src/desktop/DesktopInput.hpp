#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Input.hpp"
#include "platform/ui/UiPointer.hpp"

union SDL_Event;

namespace rr {

class DesktopView;
class World;

// Turns SDL's events into the game's input for one frame. The mouse is a finger (a touch
// with its phases, finger 0) and also the mouse; real touches are fingers 1 and up. A press
// goes to the ad overlay first, then to the game's widgets (UiPointer). Keys: arrows or
// WASD drive, space is the handbrake, shift the boost, Esc presses the first shown control
// of `escapePresses` (pause, resume, close, back), C changes the chase camera's mode, F11
// switches full screen. Leaving the window and coming back pauses and resumes the game.
class DesktopInput {
public:
    struct Result {
        bool quit = false;
    };

    // Names of the controls Esc presses, the first that is shown and takes input.
    std::vector<std::string> escapePresses;

    // Reads every waiting event. With `playerInput` false (a scripted run) only the window's
    // own events are handled: closing, resizing, full screen.
    Result Pump(DesktopView& view, World* world, bool playerInput);
    // After the world's frame hooks: adds the held driving keys to the on-screen controls'
    // inputs, so both drive the car whichever controller is chosen.
    static void FeedDrivingKeys();
    const SceneObject* Pressed() const { return pointer_.PressedObject(); }

    // The mouse pressed and released at `position` (screen pixels), as SDL reports it.
    void PressAt(DesktopView& view, glm::vec2 position);
    void ReleaseAt(glm::vec2 position);
    // A key goes down or up, with what a press does beyond the game reading it (Esc, C).
    void SetKey(World* world, Key key, bool down, bool repeat = false);
    // C: the chase camera's next mode.
    static void ChangeCamera();
    // The key of a name ("Escape", "C", "Space", "Up", ...), for scripts.
    static std::optional<Key> KeyNamed(const std::string& name, bool& cameraKey);

private:
    void Handle(const SDL_Event& event, DesktopView& view, World* world, Result& result);
    void PressEscape(World& world);
    static void ScrollUnderMouse(World& world, glm::vec2 steps);
    glm::vec2 Pixels(DesktopView& view, float x, float y) const;

    UiPointer pointer_;
    bool mouseDown_ = false;
    bool mouseToOverlay_ = false;
    bool focusLost_ = false;
};

}  // namespace rr
