#pragma once

namespace rr {

// What the on-screen driving controls report, read by cars while the vehicle settings'
// controller is Mobile. Buttons (gas, brake, left, right, handbrake, boost) are 0..1; the
// steering wheel is -1..1; tilt is the device's sideways tilt, -1..1, fed by the face.
class MobileInput {
public:
    static inline float gas = 0.0f;
    static inline float brake = 0.0f;
    static inline float left = 0.0f;
    static inline float right = 0.0f;
    static inline float handbrake = 0.0f;
    static inline float boost = 0.0f;
    static inline float steeringWheel = 0.0f;
    static inline float tilt = 0.0f;

    static void Reset() { gas = brake = left = right = handbrake = boost = steeringWheel = tilt = 0.0f; }
};

}  // namespace rr
