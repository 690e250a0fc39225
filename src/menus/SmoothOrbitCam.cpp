#include "menus/SmoothOrbitCam.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "menus/BottomLeftPanel.hpp"
#include "menus/GaragePanel.hpp"
#include "menus/MenuPanels.hpp"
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

// The garage is the menu's current panel.
SceneObject* GarageOnTop() {
    GaragePanel* garage = GaragePanel::Instance;
    SceneObject* panel = garage ? garage->Panel() : nullptr;
    return panel && MenuPanels::CurrentPanel() == panel ? panel : nullptr;
}

void HideCornerButtons() {
    if (BottomLeftPanel* corner = BottomLeftPanel::Instance) corner->ShowBottomLeftPanel(false);
}

float Ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

}  // namespace

void SmoothOrbitCam::OnCreated() {
    Instance = this;
    SetView(wantYaw_, wantPitch_, distance);
}

void SmoothOrbitCam::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void SmoothOrbitCam::SetView(float yaw, float pitch, float dist) {
    wantYaw_ = yaw_ = yaw;
    wantPitch_ = pitch_ = std::clamp(pitch, yMinLimit, yMaxLimit);
    wantDistance_ = distance_ = std::clamp(dist, minDistance, maxDistance);
    ApplyView();
}

void SmoothOrbitCam::OnFrame() {
    FirstTouchRule();
    const float dt = GetWorld().GetClock().UnscaledDeltaTime();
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
    if (touch.phase == TouchPhase::Moved && !isTouchEnabled && !NoObjectsBetween && !uiBlocking) {
        isTouchEnabled = true;
        if (SceneObject* garage = GarageOnTop()) {
            Show(MenuPanels::BackButton(), false);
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
        if (garage && !garage->ActiveSelf()) {
            Show(MenuPanels::BackButton(), true);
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
        if (lastPinch_ >= 0.0f) {
            Zoom((lastPinch_ - spread) * pinchSpeed);
            Pan(midpoint - lastMidpoint_);
        }
        lastPinch_ = spread;
        lastMidpoint_ = midpoint;
        idle_ = 0.0f;
        return;
    }
    lastPinch_ = -1.0f;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Moved && !uiBlocking && !NoObjectsBetween) Orbit(touch.deltaPosition);
    if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) idle_ = 0.0f;
}

void SmoothOrbitCam::ReadMouse() {
    lastPinch_ = -1.0f;
    const glm::vec2 mouse = Input::MousePosition();
    const glm::vec2 delta = mouseTracked_ ? mouse - lastMouse_ : glm::vec2(0.0f);
    lastMouse_ = mouse;
    mouseTracked_ = true;
    if (Input::MouseButtonDown(MouseButton::Left) || Input::MouseButtonDown(MouseButton::Right))
        uiBlocking = UiPointer::HitTest(GetWorld(), Input::ScreenSize(), mouse) != nullptr;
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
    wantYaw_ -= pixels.x * xSpeed;
    wantPitch_ = std::clamp(wantPitch_ + pixels.y * ySpeed, yMinLimit, yMaxLimit);
}

void SmoothOrbitCam::Zoom(float metres) {
    wantDistance_ = std::clamp(wantDistance_ + metres, minDistance, maxDistance);
}

void SmoothOrbitCam::Pan(glm::vec2 pixels) {
    const glm::quat view = Obj().Rotation();
    const glm::vec3 right = view * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = view * glm::vec3(0.0f, 1.0f, 0.0f);
    // Screen y grows downwards; the scene moves with the fingers.
    glm::vec3 pan = wantPan_ - (right * pixels.x - up * pixels.y) * panSpeed;
    const float length = glm::length(pan);
    if (length > maxPan) pan *= maxPan / length;
    wantPan_ = pan;
}

void SmoothOrbitCam::AutoOrbit(float dt) {
    if (idle_ >= autoOrbitDelay) wantYaw_ += autoOrbitSpeed * dt;
}

glm::vec3 SmoothOrbitCam::Pivot() const {
    const SceneObject* t = target.Get();
    return (t ? t->Position() : glm::vec3(0.0f)) + targetOffset + pan_;
}

void SmoothOrbitCam::OnLateFrame() {
    const float k = Ease(damping, GetWorld().GetClock().UnscaledDeltaTime());
    yaw_ += (wantYaw_ - yaw_) * k;
    pitch_ += (wantPitch_ - pitch_) * k;
    distance_ += (wantDistance_ - distance_) * k;
    pan_ += (wantPan_ - pan_) * k;
    ApplyView();
}

void SmoothOrbitCam::ApplyView() {
    const glm::quat rotation = glm::angleAxis(glm::radians(yaw_), glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(glm::radians(-pitch_), glm::vec3(1.0f, 0.0f, 0.0f));
    Obj().SetPositionAndRotation(Pivot() + rotation * glm::vec3(0.0f, 0.0f, distance_), rotation);
}

}  // namespace rr
