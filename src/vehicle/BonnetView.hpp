#pragma once

#include <glm/vec3.hpp>

#include "platform/vehicle_kit/CarTemplate.hpp"

namespace rr {

// Where the in-car camera rides on a car, worked out from the car's own drawn body so that
// every car file gets a view of the road over its bonnet: on the centre line, a hand ahead of
// the windscreen's foot (or of the driver's seat, on a car without a cabin), just high enough
// that the bonnet's front edge stays kEdgeDip below the line of sight and never closer than
// kClearance beneath the eye. Looking along the car, the player sees the road ahead and a
// strip of their own bonnet at the bottom of the picture, never the inside of the body.
class BonnetView {
public:
    static constexpr float kEdgeDip = 16.0f;    // degrees below straight ahead
    static constexpr float kClearance = 0.12f;  // m over the bonnet under the eye
    static constexpr float kAhead = 0.1f;       // m ahead of the windscreen's foot

    // The eye in the car's frame.
    static glm::vec3 Eye(const CarTemplate& car);
    // The top of the drawn body on the centre line at `z`; 0 off either end.
    static float TopAt(const CarTemplate& car, float z);
    // The first place behind the nose where the top rises above the belt line into the
    // cabin; the driver's seat when it comes no earlier.
    static float WindscreenFoot(const CarTemplate& car);
    // The nose and the tail along the car (front < back).
    static float Front(const CarTemplate& car);
    static float Back(const CarTemplate& car);
};

}  // namespace rr
