/*
 * Runs rigid bodies through a stepped physics world and checks them by the object's position, the
 * body's velocity and raycasts. A test builds its bodies with the fixture's helpers, sets forces,
 * flags or poses, advances with Steps and compares the result with hand-worked numbers, which take
 * a step as 0.02 s. Raycasts show where the collision shape really is, as opposed to where the
 * object says it is. ForceModeTest feeds one scenario from a table of modes.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"
#include "platform/core/Log.hpp"

using namespace rr;
using rr::test::PhysicsFixture;

namespace {

class RigidBodyTest : public PhysicsFixture {};

TEST_F(RigidBodyTest, FallsOntoStaticGroundAndRestsThere) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    RigidBody& box = Body("Box", {0, 3, 0});
    // 150 steps are 3 s. The ground's top lies at -0.5 + 0.5 = 0, so a box 1 m high comes to rest
    // with its centre at 0.5.
    Steps(150);
    EXPECT_NEAR(box.Obj().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(box.Velocity()), 0.0f, 0.05f);
}

TEST_F(RigidBodyTest, KinematicBodyHoldsStillAndFollowsItsObject) {
    RigidBody& body = Body("Held", {0, 2, 0}, 800.0f);
    body.SetKinematic(true);
    body.AddForce({0, 5000, 0});
    body.AddForce({0, -200, 0}, ForceMode::Impulse);
    Steps(25);
    // The comparison is exact, so even a tiny drift from gravity, the force or the impulse would
    // fail.
    EXPECT_EQ(body.Obj().Position(), glm::vec3(0, 2, 0));

    body.Obj().SetPosition({3, 2, 0});
    Steps(1);
    // The ray falls at the new x, so it hits only if the collision shape followed the object; the
    // top is at 2 + 0.5 = 2.5.
    ASSERT_TRUE(Physics().Raycast({3, 10, 0}, {0, -1, 0}));
    EXPECT_NEAR(Physics().Raycast({3, 10, 0}, {0, -1, 0})->point.y, 2.5f, 1e-3f);
}

TEST_F(RigidBodyTest, ImpulseChangesVelocityByImpulseOverMass) {
    RigidBody& body = Body("Free", {0, 10, 0}, 100.0f);
    body.SetUseGravity(false);
    Steps(1);
    body.AddForce({0, -200, 0}, ForceMode::Impulse);
    // Read before any further step: an impulse changes the velocity at once, by -200 / 100 = -2
    // m/s. Ten steps at that speed then lower the body by 0.4 m.
    EXPECT_NEAR(body.Velocity().y, -2.0f, 1e-5f);
    Steps(10);
    EXPECT_NEAR(body.Obj().Position().y, 10.0f - 2.0f * 0.2f, 1e-3f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    float expectedVelocityAfterOneStep;  // for 10 units along x
};

class ForceModeTest : public RigidBodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, GivesTheVelocityItsModePromises) {
    const ForceCase& c = GetParam();
    RigidBody& body = Body("Free", {0, 0, 0}, c.mass);
    body.SetUseGravity(false);
    Steps(1);
    body.AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, c.expectedVelocityAfterOneStep, 1e-4f) << c.name;
}

// A mass of 2 separates the modes that divide by mass from those that don't: 10 units give 0.1,
// 0.2, 5 and 10 m/s in turn.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"force", ForceMode::Force, 2.0f, 10.0f / 2.0f * 0.02f},
                                           ForceCase{"acceleration", ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
                                           ForceCase{"impulse", ForceMode::Impulse, 2.0f, 5.0f},
                                           ForceCase{"velocity change", ForceMode::VelocityChange, 2.0f, 10.0f}),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in test names, so "velocity change"
                             // becomes "velocity_change".
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(RigidBodyTest, ForcesLastOnlyForTheNextStep) {
    RigidBody& body = Body("Free", {0, 0, 0}, 1.0f);
    body.SetUseGravity(false);
    body.AddForce({50, 0, 0});
    // One step of 50 N on 1 kg gives 1 m/s; a force that stayed on for all three steps would give
    // 3.
    Steps(3);
    EXPECT_NEAR(body.Velocity().x, 50.0f * 0.02f, 1e-4f);
}

TEST_F(RigidBodyTest, GravityFlagAndConstraintsKeepABodyUp) {
    RigidBody& floating = Body("Floating", {0, 5, 0});
    floating.SetUseGravity(false);
    RigidBody& pinned = Body("Pinned", {5, 5, 0});
    pinned.SetConstraints(kFreezePositionY | kFreezeRotation);
    // The push along z shows that only the frozen axes are held: 50 steps at 1 m/s carry the body
    // to z = 1 while y stays put.
    pinned.AddForce({0, 0, 1}, ForceMode::VelocityChange);
    RigidBody& falling = Body("Falling", {10, 5, 0});
    Steps(50);
    EXPECT_FLOAT_EQ(floating.Obj().Position().y, 5.0f);
    EXPECT_FLOAT_EQ(pinned.Obj().Position().y, 5.0f);
    EXPECT_NEAR(pinned.Obj().Position().z, 1.0f, 1e-3f);
    EXPECT_LT(falling.Obj().Position().y, 1.0f);

    floating.SetUseGravity(true);
    Steps(10);
    EXPECT_LT(floating.Obj().Position().y, 5.0f);
}

TEST_F(RigidBodyTest, MovingTheObjectTeleportsADynamicBody) {
    RigidBody& body = Body("Car", {0, 5, 0});
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    Steps(5);
    body.Obj().SetPosition({-20, 1, 0});
    Steps(1);
    // The new position replaces the simulated one but the velocity survives, so one step later x
    // is -20 + 1 * 0.02 = -19.98.
    EXPECT_NEAR(body.Obj().Position().x, -20.0f + 0.02f, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidBodyTest, KinematicRespawnSequenceLeavesTheBodyAtRestWhereItWasPut) {
    StaticBox("Ground", {0, -0.5f, 0}, {100, 1, 100});
    RigidBody& body = Body("Car", {0, 3, 0});
    Steps(20);
    // The order matters: the body is made kinematic, placed, then released. The speed gained in
    // the fall must be gone on release, or the body would not stay at the height where it just
    // touches the ground.
    body.SetKinematic(true);
    body.Obj().SetPosition({10, 0.5f, 0});
    body.SetKinematic(false);
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    Steps(5);
    EXPECT_NEAR(body.Obj().Position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(body.Obj().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidBodyTest, KinematicMovePositionSweepsAndPushesADynamicBody) {
    RigidBody& pusher = Body("Pusher", {0, 0, 0});
    pusher.SetKinematic(true);
    RigidBody& box = Body("Box", {1.2f, 0, 0});
    box.SetUseGravity(false);
    for (int i = 1; i <= 20; ++i) {
        // Each move is 0.05 m in a step, or 2.5 m/s. The faces start 0.2 m apart, and the pusher's
        // front ends at 1.5, so the box's centre is driven to about 2; the limit of 1.8 leaves
        // some slack.
        pusher.MovePosition({0.05f * i, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher.Obj().Position().x, 1.0f, 1e-5f);
    EXPECT_GT(box.Obj().Position().x, 1.8f);
    EXPECT_GT(box.Velocity().x, 0.5f);
}

TEST_F(RigidBodyTest, CenterOfMassMovesTheBodyNotTheObject) {
    RigidBody& body = Body("Car", {0, 2, 0}, 1.0f, {2, 1, 4});
    body.SetCenterOfMass({0, -0.4f, 0});
    body.SetUseGravity(false);
    Steps(3);
    EXPECT_NEAR(body.Obj().Position().y, 2.0f, 1e-5f);
    // Only the mass centre shifts, to 2 - 0.4 = 1.6. The ray still meets the top at 2.5, so the
    // shape has not moved with it.
    EXPECT_NEAR(body.WorldCenterOfMass().y, 1.6f, 1e-5f);
    auto hit = Physics().Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);
}

TEST_F(RigidBodyTest, DisabledAndDestroyedBodiesLeaveTheWorld) {
    RigidBody& body = Body("Box", {0, 0, 0});
    body.SetUseGravity(false);
    Steps(1);
    auto down = [&] { return Physics().Raycast({0, 5, 0}, {0, -1, 0}).has_value(); };
    ASSERT_TRUE(down());
    // Switching the object off and on shows in raycasts without a step between, whereas
    // destruction is checked after one.
    body.Obj().SetActive(false);
    EXPECT_FALSE(down());
    body.Obj().SetActive(true);
    EXPECT_TRUE(down());
    world.Destroy(body.Obj());
    Steps(1);
    EXPECT_FALSE(down());
}

TEST_F(RigidBodyTest, ABadMassIsRefusedWithALine) {
    RigidBody& body = Body("Box", {0, 0, 0}, 3.0f);
    // Emptying the log first ensures that the line found below comes from SetMass.
    Log::Clear();
    body.SetMass(-1.0f);
    EXPECT_TRUE(Log::Contains("RigidBody on Box: mass must be above 0"));
    EXPECT_FLOAT_EQ(body.Mass(), 3.0f);
}

TEST_F(RigidBodyTest, NothingMovesWhileTheTimeScaleIsZero) {
    RigidBody& body = Body("Box", {0, 5, 0});
    body.SetVelocity({3, 0, 0});
    Steps(2);
    const glm::vec3 before = body.Obj().Position();
    const std::uint64_t steps = Physics().StepCount();
    Time::SetTimeScale(0.0f);
    Steps(30);
    EXPECT_EQ(body.Obj().Position(), before);
    // An unchanged count proves that no steps ran at all, not merely that steps of no length did.
    // The scale is global, so it is set back before the last check.
    EXPECT_EQ(Physics().StepCount(), steps);
    Time::SetTimeScale(1.0f);
    Steps(1);
    EXPECT_NE(body.Obj().Position(), before);
}

}  // namespace
