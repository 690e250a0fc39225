/*
 * Holds the route as a polyline with a running distance for each point, so along_[i] is the length
 * from the start to points_[i]. The constructor fills both lists in step, and the queries rely on
 * their equal length. NearestAlong turns a position into a distance, and At turns a distance back
 * into a position.
 */
#include "vehicle/RouteLine.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

namespace rr {

RouteLine::RouteLine(const std::vector<RoutePoint>& route) {
    points_.reserve(route.size());
    along_.reserve(route.size());
    for (const RoutePoint& point : route) {
        along_.push_back(points_.empty() ? 0.0f : along_.back() + glm::distance(points_.back(), point.position));
        points_.push_back(point.position);
    }
}

float RouteLine::NearestAlong(glm::vec3 p) const {
    float best = 0.0f, bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const glm::vec3 a = points_[i], ab = points_[i + 1] - a;
        const float length2 = glm::dot(ab, ab);
        // Repeated points make a segment of no length; t stays 0 there instead of dividing by
        // zero.
        const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::distance(a + ab * t, p);
        // Strictly less, so the earlier of two equally near segments wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = along_[i] + t * (along_[i + 1] - along_[i]);
        }
    }
    return best;
}

std::pair<glm::vec3, glm::vec3> RouteLine::At(float s) const {
    if (!Usable()) return {points_.empty() ? glm::vec3(0.0f) : points_.front(), glm::vec3(0.0f, 0.0f, -1.0f)};
    // Stops at the last segment, so i + 1 stays valid. With points at 0, 10 and 30 m, s = 15 gives
    // i = 1 and t = 0.25.
    size_t i = 0;
    while (i + 2 < points_.size() && along_[i + 1] < s) ++i;
    const glm::vec3 a = points_[i], b = points_[i + 1];
    const float length = along_[i + 1] - along_[i];
    const float t = length > 0.0f ? std::clamp((s - along_[i]) / length, 0.0f, 1.0f) : 0.0f;
    glm::vec3 heading = b - a;
    heading.y = 0.0f;
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : glm::vec3(0.0f, 0.0f, -1.0f);
    return {a + (b - a) * t, heading};
}

float RouteLine::Progress(glm::vec3 p) const {
    return Usable() && Length() > 0.0f ? std::clamp(NearestAlong(p) / Length(), 0.0f, 1.0f) : 0.0f;
}

}  // namespace rr
