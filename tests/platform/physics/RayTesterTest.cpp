// Rays against convex hulls (ramps, the segments of turns) are clipped by the hull's faces;
// they must land where Bullet's own ray test lands, on every face.
#include "platform/physics/RayTester.hpp"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>

namespace rr {
namespace {

class RayTesterTest : public ::testing::Test {
protected:
    RayTesterTest() : dispatcher(&config), world(&dispatcher, &broadphase, &config) {
        // A ramp 6 m wide and 10 m long rising 3 m towards -z, turned and tilted a little.
        const btVector3 points[] = {{-3, 0, 5}, {3, 0, 5}, {-3, 0, -5}, {3, 0, -5}, {-3, 3, -5}, {3, 3, -5}};
        for (const btVector3& p : points) ramp.addPoint(p, false);
        ramp.recalcLocalAabb();
        object.setCollisionShape(&ramp);
        btTransform pose(btQuaternion(btVector3(0, 1, 0), 0.4f) * btQuaternion(btVector3(0, 0, 1), 0.1f),
                         btVector3(2, 1, -4));
        object.setWorldTransform(pose);
        world.addCollisionObject(&object);
        world.updateAabbs();
    }

    std::optional<RayTester::Hit> Ours(btVector3 from, btVector3 to) {
        return RayTester::Closest(world, from, to, [](const btCollisionObject&, int) { return true; });
    }
    std::optional<RayTester::Hit> Bullets(btVector3 from, btVector3 to) {
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        world.rayTest(from, to, hit);
        if (!hit.hasHit()) return std::nullopt;
        return RayTester::Hit{hit.m_collisionObject, hit.m_closestHitFraction, hit.m_hitPointWorld,
                              hit.m_hitNormalWorld.normalized()};
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btConvexHullShape ramp;
    btCollisionObject object;
};

TEST_F(RayTesterTest, HullHitsMatchBulletsOnEveryFace) {
    const btTransform pose = object.getWorldTransform();
    struct Ray {
        btVector3 from, to;  // in the ramp's frame
    };
    std::vector<Ray> rays;
    for (float x = -2.5f; x <= 2.5f; x += 1.25f)
        for (float z = -4.5f; z <= 4.5f; z += 1.5f) {
            rays.push_back({{x, 8, z}, {x, -2, z}});          // onto the slope
            rays.push_back({{x, -3, z}, {x, 2, z}});          // into the floor from below
        }
    for (float y = 0.3f; y <= 2.7f; y += 0.6f) {
        rays.push_back({{0, y, -9}, {0, y, 0}});             // into the tall back
        rays.push_back({{-7, y * 0.5f, 1}, {0, y * 0.5f, 1}});  // into a side
    }
    for (const Ray& local : rays) {
        const btVector3 from = pose(local.from), to = pose(local.to);
        const auto ours = Ours(from, to);
        const auto bullets = Bullets(from, to);
        ASSERT_EQ(ours.has_value(), bullets.has_value()) << local.from.x() << " " << local.from.y() << " " << local.from.z();
        if (!ours) continue;
        EXPECT_NEAR((ours->point - bullets->point).length(), 0.0f, 0.01f);
        EXPECT_GT(ours->normal.dot(bullets->normal), 0.999f);
        EXPECT_EQ(ours->object, &object);
    }
}

TEST_F(RayTesterTest, AMissAndARayFromInsideFindNothing) {
    const btTransform pose = object.getWorldTransform();
    EXPECT_FALSE(Ours(pose(btVector3(8, 8, 0)), pose(btVector3(8, -8, 0))));
    EXPECT_FALSE(Ours(pose(btVector3(0, 1, 0)), pose(btVector3(0, -5, 0))));
    // Short of the surface: the ray ends before it.
    EXPECT_FALSE(Ours(pose(btVector3(0, 8, 0)), pose(btVector3(0, 5, 0))));
}

TEST_F(RayTesterTest, RaysInABatchFindExactlyWhatEachFindsAlone) {
    // Kerbs and blocks about the ramp: some settled in Bullet's tree of still leaves, the
    // last ones still in its tree of moving leaves.
    btBoxShape kerb(btVector3(0.5f, 0.2f, 3));
    btBoxShape block(btVector3(1, 1, 1));
    std::vector<std::unique_ptr<btCollisionObject>> extras;
    auto add = [&](btCollisionShape& shape, btVector3 at, float turn) {
        extras.push_back(std::make_unique<btCollisionObject>());
        extras.back()->setCollisionShape(&shape);
        extras.back()->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), turn), at));
        world.addCollisionObject(extras.back().get());
    };
    for (int i = 0; i < 6; ++i) add(kerb, btVector3(-4.0f + 1.7f * i, 0.2f, 1.0f), 0.3f * i);
    for (int i = 0; i < 4; ++i) world.performDiscreteCollisionDetection();
    for (int i = 0; i < 3; ++i) add(block, btVector3(-2.0f + 2.5f * i, 0.5f, -1.5f), 0.5f);
    world.updateAabbs();

    const btVector3 lo(-5, -1, -8), hi(6, 6, 4);
    RayTester::Candidates candidates;
    ASSERT_TRUE(RayTester::Gather(world, lo, hi, candidates));
    const auto any = [](const btCollisionObject&, int) { return true; };
    int hits = 0;
    for (float x = lo.x(); x <= hi.x(); x += 0.37f)
        for (float z = lo.z(); z <= hi.z(); z += 0.41f) {
            const btVector3 from(x, hi.y(), z), to(x + 0.3f, lo.y(), z - 0.2f);
            const auto alone = RayTester::Closest(world, from, to, any);
            const auto batched = RayTester::ClosestAmong(candidates, from, to, any);
            ASSERT_EQ(alone.has_value(), batched.has_value()) << x << " " << z;
            if (!alone) continue;
            ++hits;
            EXPECT_EQ(batched->object, alone->object);
            EXPECT_EQ(batched->fraction, alone->fraction);
        }
    EXPECT_GT(hits, 100);
}

}  // namespace
}  // namespace rr
