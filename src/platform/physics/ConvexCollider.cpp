/*
 * Builds a Bullet convex hull from a list of points, after checking that they enclose some volume.
 * Points that do not are logged and get an empty shape, so callers always receive a shape object.
 */
#include "platform/physics/ConvexCollider.hpp"

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"

namespace rr {
namespace {

// Bullet inflates a hull by its margin; ramps should be where the level says they are.
constexpr float kHullMargin = 0.01f;

// Looks for a point apart from the first, then one off their line, then one off their plane. The
// four corners of a flat square pass the first two searches and fail the last.
bool SpansVolume(const std::vector<glm::vec3>& points) {
    constexpr float kTiny = 1e-6f;
    size_t i = 1, j = 0;
    while (i < points.size() && glm::length(points[i] - points[0]) < kTiny) ++i;
    if (i >= points.size()) return false;
    const glm::vec3 a = points[i] - points[0];
    for (j = i + 1; j < points.size(); ++j)
        if (glm::length(glm::cross(a, points[j] - points[0])) > kTiny) break;
    if (j >= points.size()) return false;
    // The normal is not scaled to length 1, so the last test compares a volume, not a distance.
    const glm::vec3 n = glm::cross(a, points[j] - points[0]);
    for (size_t k = j + 1; k < points.size(); ++k)
        if (std::abs(glm::dot(n, points[k] - points[0])) > kTiny) return true;
    return false;
}

}  // namespace

ConvexCollider::ConvexCollider(std::vector<glm::vec3> hull, glm::vec3 offset) : points(std::move(hull)) {
    center = offset;
}

std::vector<glm::vec3> ConvexCollider::Wedge(float width, float length, float height) {
    const float x = width * 0.5f;
    const float z = length * 0.5f;
    // Wedge(2, 4, 1) puts its top edge at y = 1, z = -2, from x = -1 to 1. With height 0 all
    // points lie flat and MakeShape refuses them.
    return {{-x, 0.0f, z}, {x, 0.0f, z}, {-x, 0.0f, -z}, {x, 0.0f, -z}, {-x, height, -z}, {x, height, -z}};
}

std::unique_ptr<btCollisionShape> ConvexCollider::MakeShape() const {
    if (!SpansVolume(points)) {
        Log::Error("ConvexCollider on " + Obj().Path() + ": its " + std::to_string(points.size()) +
                   " points span no volume; it has no shape");
        return std::make_unique<btEmptyShape>();
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds, so the single recalcLocalAabb after the loop is required.
    for (const glm::vec3& p : points) hull->addPoint(btVector3(p.x, p.y, p.z), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    return hull;
}

}  // namespace rr
