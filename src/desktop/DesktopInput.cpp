/*
 * Drains SDL's event queue once per Pump and turns each event into state in Input and Gamepads
 * plus, for a fresh press, one step in the menus, overlay or camera. Presses pass through a fixed
 * order: the state is recorded, the ad overlay may take the press, then the menu focus moves, then
 * camera, pause and back are served. The mouse path keeps mouseDown_ and mouseToOverlay_ between
 * events, so that a press, its drag and its release all go to the same receiver. Scripts enter at
 * SetKey, SetPadButton and PressAt, below the SDL layer, and so follow the same order.
 */
#include "desktop/DesktopInput.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "desktop/AdOverlay.hpp"
#include "desktop/DesktopView.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/DisplaySettings.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/InputBindings.hpp"
#include "platform/ui/MenuFocus.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/vehicle_kit/ChaseCamera.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"

namespace rr {
namespace {

// The mouse has a number of its own below the real touches, so a mouse press and a finger on the
// screen at once stay two separate touches.
constexpr int kMouseFinger = 0;
constexpr int kFirstTouchFinger = 1;

// By the key's place on the keyboard (WASD stay where they are on any layout), named as
// SDL names it.
std::optional<Key> KeyOf(SDL_Scancode code) { return Input::KeyFromName(SDL_GetScancodeName(code)); }

// While a player is driving, back leaves the run alone (the pad's B is no pause button).
bool Driving() { return VehicleSceneManager::PlayerDriving(); }

// SDL's axes run from -32768 to 32767. Dividing by 32767 gives exactly 1 at the top but slightly
// less than -1 at the bottom, which the max cuts off.
float AxisValue(Sint16 raw) { return std::max(-1.0f, float(raw) / 32767.0f); }

// The active object of that name that takes a press, in the scene loaded last.
Button* ShownButton(World& world, const std::string& name) {
    // The search does not stop at a match: each later one replaces it, so the last object visited
    // wins. Null when none qualifies.
    Button* found = nullptr;
    world.ForEachScene([&](Scene& scene) {
        scene.ForEachObject([&](SceneObject& object) {
            if (object.Name() != name || !object.ActiveInHierarchy()) return;
            if (auto* button = object.GetComponent<Button>(); button && button->IsInteractable()) found = button;
        });
    });
    return found;
}

}  // namespace

// Mouse events come in window units, which are fewer than the drawable's pixels on a high-density
// display: at a scale of 2, (100, 50) becomes (200, 100).
glm::vec2 DesktopInput::Pixels(DesktopView& view, float x, float y) const {
    return glm::vec2(x, y) * view.Window().PixelScale();
}

DesktopInput::Result DesktopInput::Pump(DesktopView& view, World* world, bool playerInput) {
    // Set before the events, because hit tests and touches handled below are measured against this
    // size.
    Input::SetScreenSize(view.ScreenSize());
    Result result;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            // Polling goes on after a quit, so the events queued behind it are still handled in
            // this call.
            result.quit = true;
            continue;
        }
        // Repeats are left out, or holding F11 would flip the window back and forth. The press is
        // used up here and never reaches SetKey.
        if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) {
            ToggleFullScreen(view);
            continue;
        }
        if (playerInput) Handle(event, view, world, result);
    }
    // After the events, so a pad unplugged in this batch has already left pads_ and is not asked
    // to rumble.
    PlayRumbles();
    // Set again, since a resize or F11 among the events may have changed the size the game reads
    // this frame.
    Input::SetScreenSize(view.ScreenSize());
    return result;
}

void DesktopInput::Handle(const SDL_Event& event, DesktopView& view, World* world, Result&) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const auto key = KeyOf(event.key.keysym.scancode))
            SetKey(world, *key, event.type == SDL_KEYDOWN, event.key.repeat != 0);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: HandlePad(event, world); break;
    case SDL_TEXTINPUT: break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL also reports a touch as a mouse press. Without this check one tap would count twice,
        // as finger 0 and as a real finger.
        if (event.button.which == SDL_TOUCH_MOUSEID) break;  // the touch itself is handled below
        const glm::vec2 at = Pixels(view, float(event.button.x), float(event.button.y));
        const MouseButton button = event.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                                   : event.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                              : MouseButton::Left;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        Input::SetMousePosition(at);
        Input::SetMouseButton(button, down);
        // The right and middle buttons are only recorded in Input; the left one alone acts as a
        // finger and presses widgets.
        if (button != MouseButton::Left) break;
        if (down)
            PressAt(view, at);
        else
            ReleaseAt(at);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        const glm::vec2 at = Pixels(view, float(event.motion.x), float(event.motion.y));
        Input::SetMousePosition(at);
        // Moves count as a drag only while the button is down and the press went to the game. A
        // press the overlay took began no touch, so there is none to move.
        if (mouseDown_ && !mouseToOverlay_) {
            Input::MoveTouch(kMouseFinger, at);
            pointer_.Move(at);
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        Input::AddWheelDelta(glm::vec2(float(event.wheel.x), float(event.wheel.y)));
        if (world) ScrollUnderMouse(*world, glm::vec2(float(event.wheel.x), float(event.wheel.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives touches as fractions of the window, not in window units, so Pixels does not
        // apply: (0.5, 0.5) on a 1280 by 720 screen is (640, 360).
        const glm::vec2 at = glm::vec2(event.tfinger.x, event.tfinger.y) * view.ScreenSize();
        // SDL's finger ids are 64-bit; the remainder brings them down to a small int, and the
        // offset keeps them clear of the mouse: id 1003 becomes finger 4.
        const int finger = kFirstTouchFinger + int(event.tfinger.fingerId % 1000);
        if (event.type == SDL_FINGERDOWN) {
            if (view.Overlay().Press(at)) break;
            Input::BeginTouch(finger, at);
        } else if (event.type == SDL_FINGERMOTION) {
            Input::MoveTouch(finger, at);
        } else {
            Input::EndTouch(finger, at);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (!world) break;
        // Like a phone's app going to the background and coming back (the app-open ad).
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !focusLost_) {
            // The flag pairs each pause with one resume: a second loss does not pause again, and
            // the focus a window gains when it first opens resumes nothing.
            focusLost_ = true;
            world->SetApplicationPaused(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && focusLost_) {
            focusLost_ = false;
            world->SetApplicationPaused(false);
        }
        break;
    default: break;
    }
}

void DesktopInput::ToggleFullScreen(DesktopView& view) {
    view.Window().ToggleFullScreen();
    // F11 is the Display screen's switch too: the choice is kept for the next start.
    if (!PreferenceStore::IsOpen()) return;
    // Loaded first so that saving changes the full-screen choice alone. The state is read back
    // from the window, not assumed from the toggle.
    DisplaySettings display = DisplaySettings::Load();
    display.fullScreen = view.Window().FullScreen();
    display.Save();
}

void DesktopInput::ScrollUnderMouse(World& world, glm::vec2 steps) {
    // A wheel step moves a scroll view's content as a short drag would: wheel up shows what
    // is above (the content moves down).
    constexpr float kStep = 60.0f;
    // Climbs from the object under the mouse towards the root, so the innermost active scroll view
    // takes the wheel and an outer one stays still.
    for (SceneObject* o = UiPointer::HitTest(world, Input::ScreenSize(), Input::MousePosition()); o; o = o->Parent()) {
        if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled()) {
            // One step up, (0, 1), becomes a drag of (0, -60); sideways steps keep their sign.
            scroll->Drag(glm::vec2(steps.x, -steps.y) * kStep);
            return;
        }
    }
}

void DesktopInput::PressAt(DesktopView& view, glm::vec2 position) {
    mouseDown_ = true;
    // Kept until the next press: the overlay may have closed by the time the button comes up, and
    // that release must still not reach the game.
    mouseToOverlay_ = view.Overlay().Press(position);
    if (mouseToOverlay_) return;
    Input::BeginTouch(kMouseFinger, position);
    pointer_.Press(position);
    // Comes after pointer_.Press, which settles the pressed object that the focus is to follow.
    if (World* world = World::Current()) MenuFocus::Follow(*world, pointer_.PressedObject());
}

void DesktopInput::ReleaseAt(glm::vec2 position) {
    // A release whose press was never seen here, such as one made outside the window, ends no
    // touch and clicks nothing.
    if (!mouseDown_) return;
    mouseDown_ = false;
    if (mouseToOverlay_) return;
    Input::EndTouch(kMouseFinger, position);
    pointer_.Release(position);
}

void DesktopInput::SetKey(World* world, Key key, bool down, bool repeat) {
    // Recorded before anything can return, so a key's release is always seen even if the overlay
    // took its press.
    Input::SetKey(key, down);
    if (!down) return;
    // A held arrow keeps walking the menu, as in any list; the other presses act once.
    const auto uses = [key](InputAction action) { return InputBindings::Uses(action, key); };
    if (!repeat && Overlaid(uses)) return;
    // Tab is fixed here and not looked up in the bindings; with either Shift held it walks
    // backwards.
    if (key == Key::Tab)
        Navigate(world, Input::KeyHeld(Key::LeftShift) || Input::KeyHeld(Key::RightShift) ? MenuFocus::Direction::Previous
                                                                                         : MenuFocus::Direction::Next);
    else
        NavigateBy(world, uses, !repeat);
    // Holding a key stops here, or a held pause key would go on pressing pause and resume in turn.
    if (repeat) return;
    Pressed(world, uses(InputAction::Camera), uses(InputAction::Pause), uses(InputAction::MenuBack));
}

void DesktopInput::SetPadButton(World* world, int pad, PadButton button, bool down) {
    // Read before SetButton overwrites it. A down event for a button the active pad already holds
    // is no new press and does nothing more.
    const bool wasHeld = Gamepads::ActivePad() == pad && Gamepads::ButtonHeld(button);
    Gamepads::SetButton(pad, button, down);
    if (!down || wasHeld) return;
    const auto uses = [button](InputAction action) { return InputBindings::Uses(action, button); };
    if (Overlaid(uses)) return;
    NavigateBy(world, uses, true);
    Pressed(world, uses(InputAction::Camera), uses(InputAction::Pause), uses(InputAction::MenuBack));
}

void DesktopInput::SetPadAxis(World* world, int pad, PadAxis axis, float value) {
    const bool stick = axis == PadAxis::LeftX || axis == PadAxis::LeftY;
    // The active pad is asked for before and after, because setting the axis may change which pad
    // that is. A pad that is not active counts as centred, so it cannot move the menus.
    const float before = Gamepads::ActivePad() == pad ? Gamepads::Axis(axis) : 0.0f;
    Gamepads::SetAxis(pad, axis, value);
    const float after = Gamepads::ActivePad() == pad ? Gamepads::Axis(axis) : 0.0f;
    // The left stick walks the menus as the d-pad does, once per push past half way.
    if (!stick || std::abs(before) >= InputBindings::kHeldAt || std::abs(after) < InputBindings::kHeldAt) return;
    using D = MenuFocus::Direction;
    // Negative is left or up, as SDL reports sticks. With a threshold of 0.5, going from 0.2 to
    // 0.7 moves once, 0.7 to 0.9 does not, and the stick must fall below 0.5 before it moves
    // again.
    Navigate(world, axis == PadAxis::LeftX ? (value < 0.0f ? D::Left : D::Right) : (value < 0.0f ? D::Up : D::Down));
}

bool DesktopInput::Overlaid(const std::function<bool(InputAction)>& uses) const {
    // While a binding is being listened for, the press belongs to that, even if a form or an ad is
    // up.
    if (!keysToOverlay || InputBindings::Capturing()) return false;
    const bool accept = uses(InputAction::MenuAccept), back = uses(InputAction::MenuBack);
    // A key bound to both accept and back counts as accept. MenuKey is asked only for these two
    // actions, so other keys pass on.
    return (accept || back) && AdOverlay::MenuKey(accept);
}

bool DesktopInput::InMenus(World* world) { return world && !Driving() && !InputBindings::Capturing(); }

void DesktopInput::Navigate(World* world, MenuFocus::Direction direction) {
    if (InMenus(world)) MenuFocus::Move(*world, direction);
}

void DesktopInput::NavigateBy(World* world, const std::function<bool(InputAction)>& uses, bool accept) {
    if (!InMenus(world)) return;
    using D = MenuFocus::Direction;
    // One press has one effect: a key bound to several of these does the first that matches.
    // Callers pass `accept` as false for a held key, so it walks the menu but does not press
    // again.
    if (uses(InputAction::MenuUp)) MenuFocus::Move(*world, D::Up);
    else if (uses(InputAction::MenuDown)) MenuFocus::Move(*world, D::Down);
    else if (uses(InputAction::MenuLeft)) MenuFocus::Move(*world, D::Left);
    else if (uses(InputAction::MenuRight)) MenuFocus::Move(*world, D::Right);
    else if (accept && uses(InputAction::MenuAccept)) MenuFocus::Press(*world);
}

void DesktopInput::Pressed(World* world, bool camera, bool pause, bool back) {
    if (InputBindings::Capturing()) return;  // the press is being bound, not used
    if (camera) ChangeCamera();
    // Pause works during a run, back only outside one. A key bound to both still presses a single
    // control.
    if (world && (pause || (back && !Driving()))) PressEscape(*world);
}

void DesktopInput::ChangeCamera() {
    // Does nothing when there is no chase camera or another camera has taken over from it.
    if (ChaseCamera::Instance && ChaseCamera::Instance->IsActiveAndEnabled()) ChaseCamera::Instance->ChangeCamera();
}

DesktopInput::~DesktopInput() {
    // The pads are closed before the subsystem that owns them shuts down, and that is shut down
    // only if OpenPads started it.
    for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (padsOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopInput::OpenPads(const std::string& mappings) {
    // A second call is ignored once the start has succeeded; after a failure the flag is still
    // false, so a later call tries again.
    if (padsOpen_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info(std::string("Game controllers: none (") + SDL_GetError() + ")");
        return;
    }
    padsOpen_ = true;
    // SDL knows most pads from its own database; a file beside the game's settings adds more.
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as absent instead of throwing. A
    // bad file is logged and the pads still work from SDL's own mappings.
    if (!mappings.empty() && std::filesystem::exists(mappings, ec) &&
        SDL_GameControllerAddMappingsFromFile(mappings.c_str()) < 0)
        Log::Error(mappings + ": " + SDL_GetError());
}

void DesktopInput::HandlePad(const SDL_Event& event, World* world) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        if (!pad) break;
        // For an added pad `which` is a device index, which can shift as pads come and go. The
        // instance id stays the same while it is plugged in and is what the later events carry.
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id)) {
            SDL_GameControllerClose(pad);  // SDL opens a pad once and counts; keep one hold
            break;
        }
        pads_[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        Gamepads::Connect(id, name ? name : "game controller", SDL_GameControllerHasRumble(pad) == SDL_TRUE);
        Log::Info(std::string("Game controller connected: ") + (name ? name : "game controller"));
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        const int id = event.cdevice.which;
        if (auto it = pads_.find(id); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
        }
        Gamepads::Disconnect(id);
        Log::Info("Game controller disconnected");
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        // Buttons are matched by SDL's name for them; one that SDL or Gamepads does not know is
        // dropped.
        const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(event.cbutton.button));
        if (const auto button = Gamepads::ButtonFromName(name ? name : ""))
            SetPadButton(world, event.cbutton.which, *button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const char* name = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(event.caxis.axis));
        if (const auto axis = Gamepads::AxisFromName(name ? name : ""))
            SetPadAxis(world, event.caxis.which, *axis, AxisValue(event.caxis.value));
        break;
    }
    default: break;
    }
}

void DesktopInput::PlayRumbles() {
    for (const Gamepads::Rumble& r : Gamepads::TakeRumbles()) {
        const auto it = pads_.find(r.pad);
        // A rumble for a pad that is no longer open is dropped.
        if (it == pads_.end()) continue;
        // Strengths from 0 to 1 become SDL's 16-bit range and seconds become milliseconds: 0.5 for
        // 0.25 s gives 32767 for 250 ms.
        SDL_GameControllerRumble(it->second, Uint16(r.low * 0xFFFF), Uint16(r.high * 0xFFFF),
                                 Uint32(r.seconds * 1000.0f));
    }
}

void DesktopInput::PressEscape(World& world) {
    // The order of the names is the order of preference. It must stop after one click: pressing
    // pause may bring up resume, and going on would press that too. With none shown, nothing
    // happens.
    for (const std::string& name : escapePresses) {
        if (Button* button = ShownButton(world, name)) {
            UiPointer::ClickObject(button->Obj());
            return;
        }
    }
}

}  // namespace rr
