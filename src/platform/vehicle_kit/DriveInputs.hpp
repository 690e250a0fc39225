#pragma once

namespace rr {

// One set of driving inputs: pedals and handbrake 0..1, steering -1 (full left) to 1 (full right).
struct DriveInputs {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    float boost = 0.0f;

    // Each value clamped to its range (NaN reads as 0).
    DriveInputs Clamped() const;
    bool operator==(const DriveInputs&) const = default;
};

}  // namespace rr
