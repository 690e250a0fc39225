/*
 * Turns touch and mouse input into an orbiting view with two copies of its state: the wanted yaw,
 * pitch, distance and pan, and the shown ones. OnFrame settles who owns the first touch, then lets
 * the input readers and the idle orbit move only the wanted values. OnLateFrame eases the shown
 * values towards them and places the camera. SetView skips the easing by writing both copies of
 * yaw, pitch and distance. Dragging also hides and restores the garage, which is recognised
 * through the menu's panel history.
 */
#include "menus/SmoothOrbitCam.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "menus/BottomLeftPanel.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Log.hpp"
#include "menus/GaragePanel.hpp"
#include "menus/BackStack.hpp"
#include "menus/MainMenu.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiPointer.hpp"

namespace rr {
namespace {

void Show(SceneObject* object, bool on) {
    if (object) object->SetActive(on);
}

// The garage panel, when it is the menu's current panel.
SceneObject* GarageOnTop() {
    // The test goes by the history's current panel and not by visibility, so the garage can still
    // be found after a drag has hidden it.
    GaragePanel* garage = GaragePanel::Instance;
    SceneObject* panel = garage ? garage->Panel() : nullptr;
    BackStack* history = BackStack::Instance;
    return panel && history && history->CurrentPanel() == panel ? panel : nullptr;
}

SceneObject* BackButton() { return MainMenu::Instance ? MainMenu::Instance->BackButton.Get() : nullptr; }

void HideCornerButtons() {
    if (BottomLeftPanel* corner = BottomLeftPanel::Instance) corner->ShowBottomLeftPanel(false);
}

// The share of the remaining gap to close in dt seconds. The exponential keeps the glide
// independent of frame rate: at rate 8, a step of 1/60 s closes about 0.125 of the gap, and two
// such steps leave the same gap as one of 1/30 s.
float Ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

}  // namespace

void SmoothOrbitCam::OnCreated() {
    Instance = this;
    SetView(wantYaw_, wantPitch_, distance);
}

void SmoothOrbitCam::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void SmoothOrbitCam::ReadTuning(JsonReader& r) {
    r.AllowOnly({"targetOffset", "distance", "minDistance", "maxDistance", "xSpeed", "ySpeed", "yMinLimit", "yMaxLimit",
                 "zoomSpeed", "pinchSpeed", "panSpeed", "maxPan", "autoOrbitSpeed", "autoOrbitDelay", "damping", "yaw",
                 "pitch"});
    targetOffset = r.Vec3("targetOffset", targetOffset);
    // Limits are read before the values they bound: maxDistance takes the new minDistance as its
    // floor, distance is held to both, and the pitch at the end to both new pitch limits.
    minDistance = r.Float("minDistance", minDistance, 0.5f, 100.0f);
    maxDistance = r.Float("maxDistance", maxDistance, minDistance, 200.0f);
    distance = r.Float("distance", distance, minDistance, maxDistance);
    xSpeed = r.Float("xSpeed", xSpeed, -10.0f, 10.0f);
    ySpeed = r.Float("ySpeed", ySpeed, -10.0f, 10.0f);
    yMinLimit = r.Float("yMinLimit", yMinLimit, -89.0f, 89.0f);
    yMaxLimit = r.Float("yMaxLimit", yMaxLimit, yMinLimit, 89.0f);
    zoomSpeed = r.Float("zoomSpeed", zoomSpeed, 0.0f, 10.0f);
    pinchSpeed = r.Float("pinchSpeed", pinchSpeed, 0.0f, 1.0f);
    panSpeed = r.Float("panSpeed", panSpeed, 0.0f, 1.0f);
    maxPan = r.Float("maxPan", maxPan, 0.0f, 50.0f);
    autoOrbitSpeed = r.Float("autoOrbitSpeed", autoOrbitSpeed, -360.0f, 360.0f);
    autoOrbitDelay = r.Float("autoOrbitDelay", autoOrbitDelay, 0.0f, 600.0f);
    damping = r.Float("damping", damping, 0.1f, 100.0f);
    SetView(r.Float("yaw", wantYaw_, -360.0f, 360.0f), r.Float("pitch", wantPitch_, yMinLimit, yMaxLimit), distance);
}

void SmoothOrbitCam::LoadTuning(const std::string& file) {
    try {
        const nlohmann::json json = Assets::ReadJsonFile(file);
        JsonReader reader(json, file);
        ReadTuning(reader);
    } catch (const AssetError& e) {
        Log::Error(std::string(e.what()) + "; the orbit camera keeps its built-in figures");
    }
}

void SmoothOrbitCam::SetView(float yaw, float pitch, float dist) {
    // Writing the wanted and shown values together leaves nothing to ease. Pitch and distance are
    // clamped, yaw is free to pass 360, and the pan stays as it was.
    wantYaw_ = yaw_ = yaw;
    wantPitch_ = pitch_ = std::clamp(pitch, yMinLimit, yMaxLimit);
    wantDistance_ = distance_ = std::clamp(dist, minDistance, maxDistance);
    ApplyView();
}

void SmoothOrbitCam::OnFrame() {
    // Must come before the touches are read, because it sets the uiBlocking flag that ReadTouches
    // tests.
    FirstTouchRule();
    // Unscaled time keeps the camera moving when the game's time scale is 0.
    const float dt = GetWorld().GetClock().UnscaledDeltaTime();
    // The idle time grows first and the readers reset it, so AutoOrbit sees 0 in a frame with
    // input.
    idle_ += dt;
    if (Input::TouchCount() > 0)
        ReadTouches();
    else
        ReadMouse();
    AutoOrbit(dt);
}

void SmoothOrbitCam::FirstTouchRule() {
    if (Input::TouchCount() == 0) return;
    const Touch touch = Input::GetTouch(0);
    // A finger that lands on a control works that control; it does not turn the car.
    if (touch.phase == TouchPhase::Began)
        uiBlocking = UiPointer::HitTest(GetWorld(), Input::ScreenSize(), touch.position) != nullptr;
    // Needs actual movement, so a tap hides nothing; isTouchEnabled then keeps this from running
    // again until the finger lifts.
    if (touch.phase == TouchPhase::Moved && !isTouchEnabled && !NoObjectsBetween && !uiBlocking) {
        isTouchEnabled = true;
        if (SceneObject* garage = GarageOnTop()) {
            Show(BackButton(), false);
            Show(garage, false);
        }
        HideCornerButtons();
    }
    // A cancelled touch has left the screen as surely as one that ended; without it the
    // garage would stay hidden.
    const bool lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (lifted && isTouchEnabled) {
        isTouchEnabled = false;
        SceneObject* garage = GarageOnTop();
        // Only a garage that is hidden gets shown again, together with the back button.
        if (garage && !garage->ActiveSelf()) {
            Show(BackButton(), true);
            Show(garage, true);
            HideCornerButtons();
        }
    }
}

void SmoothOrbitCam::ReadTouches() {
    if (Input::TouchCount() >= 2) {
        const Touch a = Input::GetTouch(0);
        const Touch b = Input::GetTouch(1);
        const float spread = glm::length(a.position - b.position);
        const glm::vec2 midpoint = (a.position + b.position) * 0.5f;
        // A negative lastPinch_ means there is no earlier spread, so the first two-finger frame
        // only records. Later, fingers spreading from 100 to 150 pixels at pinchSpeed 0.02 give
        // -1, one metre closer.
        if (lastPinch_ >= 0.0f) {
            Zoom((lastPinch_ - spread) * pinchSpeed);
            Pan(midpoint - lastMidpoint_);
        }
        lastPinch_ = spread;
        lastMidpoint_ = midpoint;
        idle_ = 0.0f;
        return;
    }
    // Forgetting the spread here stops the next pinch from being measured against an old one,
    // which would make the zoom jump.
    lastPinch_ = -1.0f;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Moved && !uiBlocking && !NoObjectsBetween) Orbit(touch.deltaPosition);
    // A finger resting still, even on a control, holds off the idle orbit.
    if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) idle_ = 0.0f;
}

void SmoothOrbitCam::ReadMouse() {
    lastPinch_ = -1.0f;
    const glm::vec2 mouse = Input::MousePosition();
    // The first sample has no predecessor, so it counts as no movement instead of a jump from the
    // origin.
    const glm::vec2 delta = mouseTracked_ ? mouse - lastMouse_ : glm::vec2(0.0f);
    lastMouse_ = mouse;
    mouseTracked_ = true;
    if (Input::MouseButtonDown(MouseButton::Left) || Input::MouseButtonDown(MouseButton::Right))
        uiBlocking = UiPointer::HitTest(GetWorld(), Input::ScreenSize(), mouse) != nullptr;
    // uiBlocking is decided on the press and kept, so a drag begun on a control stays blocked
    // after leaving it.
    const bool free = !uiBlocking && !NoObjectsBetween;
    if (Input::MouseButtonHeld(MouseButton::Left) && free) {
        Orbit(delta);
        idle_ = 0.0f;
    } else if (Input::MouseButtonHeld(MouseButton::Right) && free) {
        Pan(delta);
        idle_ = 0.0f;
    }
    const float wheel = Input::WheelDelta().y;
    if (wheel != 0.0f) {
        Zoom(-wheel * zoomSpeed);
        idle_ = 0.0f;
    }
}

void SmoothOrbitCam::Orbit(glm::vec2 pixels) {
    // A drag of 100 pixels to the right at xSpeed 0.3 takes 30 degrees off the yaw, which has no
    // limit.
    wantYaw_ -= pixels.x * xSpeed;
    wantPitch_ = std::clamp(wantPitch_ + pixels.y * ySpeed, yMinLimit, yMaxLimit);
}

void SmoothOrbitCam::Zoom(float metres) {
    wantDistance_ = std::clamp(wantDistance_ + metres, minDistance, maxDistance);
}

void SmoothOrbitCam::Pan(glm::vec2 pixels) {
    // The pan follows the camera's own right and up axes as currently shown, so a drag matches the
    // screen from any angle.
    const glm::quat view = Obj().Rotation();
    const glm::vec3 right = view * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = view * glm::vec3(0.0f, 1.0f, 0.0f);
    // Screen y grows downwards; the scene moves with the fingers.
    glm::vec3 pan = wantPan_ - (right * pixels.x - up * pixels.y) * panSpeed;
    const float length = glm::length(pan);
    // Shortens the whole vector instead of each axis, which keeps its direction: length 3 with
    // maxPan 2 is scaled by 2/3.
    if (length > maxPan) pan *= maxPan / length;
    wantPan_ = pan;
}

void SmoothOrbitCam::AutoOrbit(float dt) {
    if (idle_ >= autoOrbitDelay) wantYaw_ += autoOrbitSpeed * dt;
}

glm::vec3 SmoothOrbitCam::Pivot() const {
    // Without a live target the view circles the world origin, still shifted by the offset and the
    // pan.
    const SceneObject* t = target.Get();
    return (t ? t->Position() : glm::vec3(0.0f)) + targetOffset + pan_;
}

void SmoothOrbitCam::OnLateFrame() {
    // One factor serves all four values, so they settle at the same pace.
    const float k = Ease(damping, GetWorld().GetClock().UnscaledDeltaTime());
    yaw_ += (wantYaw_ - yaw_) * k;
    pitch_ += (wantPitch_ - pitch_) * k;
    distance_ += (wantDistance_ - distance_) * k;
    pan_ += (wantPan_ - pan_) * k;
    ApplyView();
}

void SmoothOrbitCam::ApplyView() {
    // The pitch is negated so that a positive one lifts the camera: at yaw 0, pitch 30 and
    // distance 6 it sits 3 above the pivot and about 5.2 along +z. The same rotation turns the
    // camera, whose -z axis then points at the pivot.
    const glm::quat rotation = glm::angleAxis(glm::radians(yaw_), glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(glm::radians(-pitch_), glm::vec3(1.0f, 0.0f, 0.0f));
    Obj().SetPositionAndRotation(Pivot() + rotation * glm::vec3(0.0f, 0.0f, distance_), rotation);
}

}  // namespace rr
