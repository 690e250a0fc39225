#pragma once

#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "platform/vehicle_kit/RoutePoint.hpp"

namespace rr {

// A level's route taken as one line from its first point to its last, measured in metres
// along it: where a car stands along the track (the HUD's progress, the stuck-car reset's
// place behind the car).
class RouteLine {
public:
    explicit RouteLine(const std::vector<RoutePoint>& route);

    bool Usable() const { return points_.size() >= 2; }
    float Length() const { return along_.empty() ? 0.0f : along_.back(); }
    // The distance along the line of its point nearest to `p`.
    float NearestAlong(glm::vec3 p) const;
    // The line's point and heading (level, on the ground plane) at a distance along it.
    std::pair<glm::vec3, glm::vec3> At(float s) const;
    // How far along the line the point nearest to `p` is, 0 at its start to 1 at its end.
    float Progress(glm::vec3 p) const;

private:
    std::vector<glm::vec3> points_;
    std::vector<float> along_;
};

}  // namespace rr
