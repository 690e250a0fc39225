/*
 * Finds the nearest surface along a ray: the broadphase offers objects, a filter picks among them,
 * and each accepted shape gets a box, hull or Bullet test. A Collector carries the ray and the
 * best hit so far, and shape tests start from that best fraction, so farther surfaces drop out
 * early. Gather and ClosestAmong split the work: one tree walk for a region, then several rays
 * against the list it left. That list holds bare proxy pointers, so it must be used before any of
 * those objects leaves the world.
 */
#include "platform/physics/RayTester.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/physics/HullFaces.hpp"

namespace rr {
namespace {

// The fraction starts at 1 and is replaced only by a strictly smaller one, so a tie keeps the
// shape tested first and a surface met exactly at the ray's end is no hit.
struct Best {
    const btCollisionObject* object = nullptr;
    btScalar fraction = 1.0f;
    btVector3 normal{0, 1, 0};
};

// Slab test in the box's frame.
bool RayBox(const btVector3& halfExtents, const btTransform& pose, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    const btVector3 a = pose.invXform(from);
    const btVector3 d = pose.invXform(to) - a;
    // Starting leave at the caller's fraction rejects a box beyond the best hit. With a half
    // extent of 1, a start at -3 and a step of 4 on one axis, t0 is 0.5 and t1 is 1, so the ray
    // enters halfway through the negative side.
    btScalar enter = 0.0f, leave = fraction;
    int axis = -1;
    btScalar side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of sides has no step to divide by; it misses if it starts
        // outside them, and otherwise they set no limit.
        if (std::abs(d[i]) < SIMD_EPSILON) {
            if (a[i] < -halfExtents[i] || a[i] > halfExtents[i]) return false;
            continue;
        }
        btScalar t0 = (-halfExtents[i] - a[i]) / d[i];
        btScalar t1 = (halfExtents[i] - a[i]) / d[i];
        btScalar s = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        // Strictly greater, so a start on or past this side leaves axis as it was; if no side sets
        // it, the ray counts as starting inside.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside
    btVector3 local(0, 0, 0);
    local[axis] = side;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
}

// Clips the ray by every face plane of the hull, pushed out by the shape's margin (the
// surface Bullet collides with, but for its rounded edges). Bullet's own convex cast costs
// ten times as much and was most of a car's wheel rays on turns and ramps.
bool RayHull(const btConvexPolyhedron& faces, btScalar margin, const btTransform& pose, const btVector3& from,
             const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btVector3 a = pose.invXform(from);
    const btVector3 d = pose.invXform(to) - a;
    btScalar enter = 0.0f, leave = fraction;
    int entered = -1;
    for (int i = 0; i < faces.m_faces.size(); ++i) {
        const btFace& face = faces.m_faces[i];
        const btVector3 n(face.m_plane[0], face.m_plane[1], face.m_plane[2]);
        // Signed distance from the start to the pushed-out plane, positive outside. For normal (1,
        // 0, 0), plane offset -1, margin 0.04 and start x = 3 it is 1.96; a step of -4 in x then
        // gives t = 0.49.
        const btScalar outside = n.dot(a) + face.m_plane[3] - margin;
        const btScalar along = n.dot(d);
        if (std::abs(along) < SIMD_EPSILON) {
            if (outside > 0.0f) return false;
            continue;
        }
        const btScalar t = -outside / along;
        // Moving against the outward normal enters this half-space, moving with it leaves. The
        // hull is hit where the last entry comes before the first exit.
        if (along < 0.0f) {
            if (t > enter) {
                enter = t;
                entered = i;
            }
        } else {
            leave = std::min(leave, t);
        }
        if (enter > leave) return false;
    }
    if (entered < 0) return false;  // starts inside
    const btFace& face = faces.m_faces[entered];
    fraction = enter;
    normal = pose.getBasis() * btVector3(face.m_plane[0], face.m_plane[1], face.m_plane[2]);
    return true;
}

void TestShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
               const btVector3& from, const btVector3& to, Best& best) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(shape);
        btScalar fraction = best.fraction;
        btVector3 normal;
        if (RayBox(box.getHalfExtentsWithMargin(), pose, from, to, fraction, normal) && fraction < best.fraction)
            best = {&object, fraction, normal};
        return;
    }
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        // Children share best, so each is tested only up to the nearest hit so far.
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            TestShape(object, *compound.getChildShape(i), pose * compound.getChildTransform(i), from, to, best);
        return;
    }
    if (shape.getShapeType() == EMPTY_SHAPE_PROXYTYPE) return;
    // A scaled hull goes to Bullet's test below, and so does one without face data, because an
    // empty face list in RayHull would look like a miss.
    if (shape.getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE && shape.getLocalScaling() == btVector3(1, 1, 1)) {
        const auto& hull = static_cast<const btConvexHullShape&>(shape);
        if (const btConvexPolyhedron* faces = HullFaces::Of(hull); faces && faces->m_faces.size() > 0) {
            btScalar fraction = best.fraction;
            btVector3 normal;
            if (RayHull(*faces, hull.getMargin(), pose, from, to, fraction, normal) && fraction < best.fraction)
                best = {&object, fraction, normal};
            return;
        }
    }
    btCollisionWorld::ClosestRayResultCallback single(from, to);
    // Seeding the fraction makes Bullet ignore hits past the best one, so hasHit tells whether
    // anything nearer was found.
    single.m_closestHitFraction = best.fraction;
    btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
    fromPose.setOrigin(from);
    toPose.setOrigin(to);
    btCollisionObjectWrapper wrapper(nullptr, &shape, &object, pose, -1, -1);
    btCollisionWorld::rayTestSingleInternal(fromPose, toPose, &wrapper, single);
    if (single.hasHit() && single.m_closestHitFraction < best.fraction)
        best = {&object, single.m_closestHitFraction, single.m_hitNormalWorld};
}

struct Collector : btBroadphaseRayCallback {
    Collector(const btVector3& from_, const btVector3& to_, const RayTester::Filter& accept_)
        : from(from_), to(to_), accept(accept_) {
        btVector3 dir = (to - from).normalized();
        // A zero component gets a huge finite inverse, since infinity times a zero distance in the
        // box test would be NaN.
        m_rayDirectionInverse[0] = dir[0] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[0];
        m_rayDirectionInverse[1] = dir[1] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[1];
        m_rayDirectionInverse[2] = dir[2] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[2];
        m_signs[0] = m_rayDirectionInverse[0] < 0.0f;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0f;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0f;
        // The direction has unit length, so box tests measure distance, not fraction: a ray from y
        // = 2 straight down to y = -3 gives 5. It is not shortened as hits are found.
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!accept(*object, proxy->m_collisionFilterGroup)) return true;
        TestShape(*object, *object->getCollisionShape(), object->getWorldTransform(), from, to, best);
        return true;
    }

    btVector3 from, to;
    const RayTester::Filter& accept;
    Best best;
};

struct Gatherer : btBroadphaseAabbCallback {
    explicit Gatherer(RayTester::Candidates& out_) : out(out_) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(proxy);
        return true;
    }
    RayTester::Candidates& out;
};

std::optional<RayTester::Hit> HitOf(const Collector& collector, const btVector3& from, const btVector3& to) {
    if (!collector.best.object) return std::nullopt;
    RayTester::Hit hit;
    hit.object = collector.best.object;
    hit.fraction = collector.best.fraction;
    hit.point = from.lerp(to, collector.best.fraction);
    hit.normal = collector.best.normal.normalized();
    return hit;
}

}  // namespace

std::optional<RayTester::Hit> RayTester::Closest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                                  const Filter& accept) {
    Collector collector(from, to, accept);
    world.getBroadphase()->rayTest(from, to, collector);
    return HitOf(collector, from, to);
}

bool RayTester::Gather(btCollisionWorld& world, const btVector3& boxMin, const btVector3& boxMax, Candidates& out) {
    out.clear();
    // The tree type is checked here because ClosestAmong casts each proxy to btDbvtProxy
    // unchecked.
    auto* tree = dynamic_cast<btDbvtBroadphase*>(world.getBroadphase());
    if (!tree) return false;
    Gatherer gatherer(out);
    tree->aabbTest(boxMin, boxMax, gatherer);
    return true;
}

std::optional<RayTester::Hit> RayTester::ClosestAmong(const Candidates& candidates, const btVector3& from,
                                                       const btVector3& to, const Filter& accept) {
    Collector collector(from, to, accept);
    for (const btBroadphaseProxy* proxy : candidates) {
        // The test Bullet's tree walk makes at a leaf, on the same box.
        const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
        // The leaf's volume can be larger than the proxy's own box, as Bullet fattens it for
        // moving objects; using the proxy's box could drop candidates that Closest would test.
        const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1.0f;
        if (btRayAabb2(from, collector.m_rayDirectionInverse, collector.m_signs, bounds, tmin, 0.0f,
                       collector.m_lambda_max))
            collector.process(proxy);
    }
    return HitOf(collector, from, to);
}

}  // namespace rr
