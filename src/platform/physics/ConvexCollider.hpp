#pragma once

#include <vector>

#include "platform/physics/Collider.hpp"

namespace rr {

// The convex hull of `points` (in the collider's frame): ramps, wedges, kerbs. Fewer than
// four points that span a volume give an error line and no shape.
class ConvexCollider : public Collider {
public:
    explicit ConvexCollider(std::vector<glm::vec3> hull = {}, glm::vec3 offset = glm::vec3(0.0f));

    std::vector<glm::vec3> points;

    // A ramp `width` wide and `length` long, its floor at y = 0 and its slope rising
    // towards -Z (forward) to `height` at the far end; centred on x and z.
    static std::vector<glm::vec3> Wedge(float width, float length, float height);

    std::unique_ptr<btCollisionShape> MakeShape() const override;
};

}  // namespace rr
