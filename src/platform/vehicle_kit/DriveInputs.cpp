/*
 * Limits driving inputs to their ranges.
 */
#include "platform/vehicle_kit/DriveInputs.hpp"

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

// NaN is tested first because std::clamp would hand it back unchanged.
float Clamp(float v, float lo, float hi) { return std::isnan(v) ? 0.0f : std::clamp(v, lo, hi); }

}  // namespace

DriveInputs DriveInputs::Clamped() const {
    return {Clamp(throttle, 0, 1), Clamp(brake, 0, 1), Clamp(steer, -1, 1), Clamp(handbrake, 0, 1), Clamp(boost, 0, 1)};
}

}  // namespace rr
