#include "desktop/DesktopInput.hpp"

#include <SDL.h>
#include <algorithm>
#include <optional>

#include "desktop/DesktopView.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/vehicle_kit/ChaseCamera.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"
#include "platform/vehicle_kit/MobileInput.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"

namespace rr {
namespace {

constexpr int kMouseFinger = 0;
constexpr int kFirstTouchFinger = 1;

std::optional<Key> KeyOf(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return Key::Shift;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN: return Key::Enter;
    case SDL_SCANCODE_F11: return Key::F11;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    default: return std::nullopt;
    }
}

float Held(Key a, Key b) { return Input::KeyHeld(a) || Input::KeyHeld(b) ? 1.0f : 0.0f; }

// The active object of that name that takes a press, in the scene loaded last.
Button* ShownButton(World& world, const std::string& name) {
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

glm::vec2 DesktopInput::Pixels(DesktopView& view, float x, float y) const {
    return glm::vec2(x, y) * view.Window().PixelScale();
}

DesktopInput::Result DesktopInput::Pump(DesktopView& view, World* world, bool playerInput) {
    Input::SetScreenSize(view.ScreenSize());
    Result result;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            result.quit = true;
            continue;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) {
            view.Window().ToggleFullScreen();
            continue;
        }
        if (playerInput) Handle(event, view, world, result);
    }
    Input::SetScreenSize(view.ScreenSize());
    return result;
}

void DesktopInput::Handle(const SDL_Event& event, DesktopView& view, World* world, Result&) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.keysym.scancode == SDL_SCANCODE_C) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat) ChangeCamera();
        } else if (const auto key = KeyOf(event.key.keysym.scancode)) {
            SetKey(world, *key, event.type == SDL_KEYDOWN, event.key.repeat != 0);
        }
        break;
    case SDL_TEXTINPUT: break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) break;  // the touch itself is handled below
        const glm::vec2 at = Pixels(view, float(event.button.x), float(event.button.y));
        const MouseButton button = event.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                                   : event.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                              : MouseButton::Left;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        Input::SetMousePosition(at);
        Input::SetMouseButton(button, down);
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
        const glm::vec2 at = glm::vec2(event.tfinger.x, event.tfinger.y) * view.ScreenSize();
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

void DesktopInput::ScrollUnderMouse(World& world, glm::vec2 steps) {
    // A wheel step moves a scroll view's content as a short drag would: wheel up shows what
    // is above (the content moves down).
    constexpr float kStep = 60.0f;
    for (SceneObject* o = UiPointer::HitTest(world, Input::ScreenSize(), Input::MousePosition()); o; o = o->Parent()) {
        if (auto* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled()) {
            scroll->Drag(glm::vec2(steps.x, -steps.y) * kStep);
            return;
        }
    }
}

void DesktopInput::PressAt(DesktopView& view, glm::vec2 position) {
    mouseDown_ = true;
    mouseToOverlay_ = view.Overlay().Press(position);
    if (mouseToOverlay_) return;
    Input::BeginTouch(kMouseFinger, position);
    pointer_.Press(position);
}

void DesktopInput::ReleaseAt(glm::vec2 position) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    if (mouseToOverlay_) return;
    Input::EndTouch(kMouseFinger, position);
    pointer_.Release(position);
}

void DesktopInput::SetKey(World* world, Key key, bool down, bool repeat) {
    Input::SetKey(key, down);
    if (down && !repeat && key == Key::Escape && world) PressEscape(*world);
}

void DesktopInput::ChangeCamera() {
    if (ChaseCamera::Instance && ChaseCamera::Instance->IsActiveAndEnabled()) ChaseCamera::Instance->ChangeCamera();
}

std::optional<Key> DesktopInput::KeyNamed(const std::string& name, bool& cameraKey) {
    cameraKey = name == "C";
    if (cameraKey) return std::nullopt;
    static const std::pair<const char*, Key> kNames[] = {
        {"Left", Key::Left},   {"Right", Key::Right}, {"Up", Key::Up},         {"Down", Key::Down},
        {"W", Key::W},         {"A", Key::A},         {"S", Key::S},           {"D", Key::D},
        {"Space", Key::Space}, {"Shift", Key::Shift}, {"Escape", Key::Escape}, {"Enter", Key::Enter},
    };
    for (const auto& [text, key] : kNames)
        if (name == text) return key;
    return std::nullopt;
}

void DesktopInput::PressEscape(World& world) {
    for (const std::string& name : escapePresses) {
        if (Button* button = ShownButton(world, name)) {
            UiPointer::ClickObject(button->Obj());
            return;
        }
    }
}

void DesktopInput::FeedDrivingKeys() {
    if (VehicleSettings::Controller() != ControllerType::Mobile) return;  // the car reads the keys itself
    const float steer = Held(Key::Right, Key::D) - Held(Key::Left, Key::A);
    MobileInput::Current().gas = std::max(MobileInput::Current().gas, Held(Key::Up, Key::W));
    MobileInput::Current().brake = std::max(MobileInput::Current().brake, Held(Key::Down, Key::S));
    MobileInput::Current().left = std::max(MobileInput::Current().left, Held(Key::Left, Key::A));
    MobileInput::Current().right = std::max(MobileInput::Current().right, Held(Key::Right, Key::D));
    MobileInput::Current().handbrake = std::max(MobileInput::Current().handbrake, Input::KeyHeld(Key::Space) ? 1.0f : 0.0f);
    MobileInput::Current().boost = std::max(MobileInput::Current().boost, Input::KeyHeld(Key::Shift) ? 1.0f : 0.0f);
    // A desktop has no tilt sensor: the steering keys tilt it.
    if (VehicleSettings::MobileMode() == MobileControlMode::Tilt) MobileInput::Current().tilt = steer;
    if (VehicleSettings::MobileMode() == MobileControlMode::SteeringWheel && steer != 0.0f)
        MobileInput::Current().steeringWheel = steer;
}

}  // namespace rr
