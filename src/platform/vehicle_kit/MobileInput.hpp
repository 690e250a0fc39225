#pragma once

namespace rr {

// What the on-screen driving controls report, read by cars while the vehicle settings'
// controller is Mobile. Buttons (gas, brake, left, right, handbrake, boost) are 0..1; the
// steering wheel is -1..1; tilt is the device's sideways tilt, -1..1, fed by the face.
// One per run of the game, in the engine state: `MobileInput::Current().gas`.
class MobileInput {
public:
    float gas = 0.0f;
    float brake = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float handbrake = 0.0f;
    float boost = 0.0f;
    float steeringWheel = 0.0f;
    float tilt = 0.0f;

    static MobileInput& Current();
    static void Reset() { Current() = MobileInput{}; }
};

}  // namespace rr
