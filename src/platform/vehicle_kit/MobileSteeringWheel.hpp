#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// An on-screen steering wheel on a UI object: a finger that presses inside its rect turns
// it by going round its centre, up to maxAngle either way; let go, it returns to the
// middle at returnSpeed. Its angle over maxAngle is MobileInput::Current().steeringWheel.
class MobileSteeringWheel : public Component {
public:
    float maxAngle = 270.0f;     // degrees of wheel for full lock
    float returnSpeed = 540.0f;  // degrees per second, real time

    float Angle() const { return angle_; }  // degrees, right positive
    bool Held() const { return finger_ >= 0; }

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    int finger_ = -1;
    float grabAngle_ = 0.0f;  // the finger's angle round the centre when last seen
    float angle_ = 0.0f;
};

}  // namespace rr
