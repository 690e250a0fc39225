#pragma once

#include <LinearMath/btVector3.h>

#include <functional>
#include <optional>
#include <vector>

class btCollisionObject;
class btCollisionWorld;
struct btBroadphaseProxy;

namespace rr {

// The nearest collision object along a ray, for the world's ray casts and cars' wheel rays.
// Boxes (and boxes inside compound shapes) are hit exactly: Bullet's own iterative ray test
// is off by centimetres on a large ground box, or misses it, which makes a car hop.
// Convex hulls (ramps, turn segments) are clipped by their face planes, pushed out by the
// shape's margin, which is where Bullet's test lands and a tenth of its cost.
// Other shapes go through Bullet. A ray that starts inside a shape does not hit that shape.
class RayTester {
public:
    struct Hit {
        const btCollisionObject* object = nullptr;
        float fraction = 1.0f;  // 0 at from, 1 at to
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 1, 0};
    };
    using Filter = std::function<bool(const btCollisionObject& object, int group)>;

    static std::optional<Hit> Closest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                      const Filter& accept);

    // For several rays in one box (a car's wheel rays): the broadphase leaves whose boxes
    // touch it, found with one walk of the tree. False (and nothing gathered) when the world's
    // broadphase is not Bullet's tree broadphase.
    using Candidates = std::vector<const btBroadphaseProxy*>;
    static bool Gather(btCollisionWorld& world, const btVector3& boxMin, const btVector3& boxMax, Candidates& out);
    // Closest for a ray inside the box the candidates were gathered for, just as Closest
    // finds it: a candidate counts when the ray crosses its leaf's box, as in Bullet's walk.
    static std::optional<Hit> ClosestAmong(const Candidates& candidates, const btVector3& from, const btVector3& to,
                                           const Filter& accept);
};

}  // namespace rr
