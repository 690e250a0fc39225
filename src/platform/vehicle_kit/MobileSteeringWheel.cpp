/*
 * Follows one finger from its press until it lifts and adds up the small changes of its angle
 * round the wheel's centre. Summing changes, rather than using the angle itself, lets the wheel
 * turn past half a circle. With no finger held the angle runs back to 0, and either way the result
 * goes to MobileInput and the object's rotation.
 */
#include "platform/vehicle_kit/MobileSteeringWheel.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/vehicle_kit/MobileInput.hpp"

namespace rr {
namespace {

// Screen y points down, so a clockwise turn on screen raises this angle.
float AngleAround(glm::vec2 centre, glm::vec2 point) {
    return glm::degrees(std::atan2(point.y - centre.y, point.x - centre.x));
}

}  // namespace

void MobileSteeringWheel::OnFrame() {
    auto rect = UiLayout::ScreenRect(Obj(), Input::ScreenSize());
    if (!rect) return;
    const glm::vec2 centre = rect->Center();
    const Touch* held = nullptr;
    for (const Touch& touch : Input::Touches()) {
        const bool down = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
        if (!down) continue;
        if (touch.fingerId == finger_) held = &touch;
        // Only a touch that begins inside the rect can take a free wheel; a finger sliding in from
        // elsewhere cannot.
        if (finger_ < 0 && touch.phase == TouchPhase::Began && rect->Contains(touch.position)) {
            finger_ = touch.fingerId;
            grabAngle_ = AngleAround(centre, touch.position);
            held = &touch;
        }
    }
    if (held) {
        const float now = AngleAround(centre, held->position);
        // The remainder takes the short way across the ±180 seam: from 170 to -175 the difference
        // is -345, which becomes +15.
        angle_ = std::clamp(angle_ + std::remainder(now - grabAngle_, 360.0f), -maxAngle, maxAngle);
        // Moves on even at full lock, so turning back takes effect at once.
        grabAngle_ = now;
    } else {
        finger_ = -1;
        const float back = returnSpeed * Time::UnscaledDeltaTime();
        // Stops at 0 without overshooting: at 540 degrees per second a 0.02 s frame takes off
        // 10.8, so 5 becomes 0, not -5.8.
        angle_ = angle_ > 0.0f ? std::max(0.0f, angle_ - back) : std::min(0.0f, angle_ + back);
    }
    MobileInput::Current().steeringWheel = angle_ / maxAngle;
    // angle_ grows clockwise, while a positive turn about +z is anticlockwise, hence the minus.
    Obj().SetLocalRotation(glm::angleAxis(glm::radians(-angle_), glm::vec3(0, 0, 1)));
}

void MobileSteeringWheel::OnDisabled() {
    finger_ = -1;
    angle_ = 0.0f;
    MobileInput::Current().steeringWheel = 0.0f;
}

}  // namespace rr
