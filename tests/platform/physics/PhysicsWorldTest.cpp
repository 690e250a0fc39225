/*
 * Tests the physics world through scene objects: contact hooks, ray and overlap queries, substep
 * control, lifetime and repeatability. Most tests place pieces with the fixture's helpers, step or
 * query, then read a ContactLog or the hit. Queries are mostly made without a step first, so they
 * also depend on colliders being known to physics as soon as they are added.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/ConvexCollider.hpp"
#include "platform/physics/SphereCollider.hpp"

using namespace rr;
using rr::test::ContactLog;
using rr::test::PhysicsFixture;

namespace {

class PhysicsWorldTest : public PhysicsFixture {};

TEST_F(PhysicsWorldTest, TriggerFiresOncePerEntryOnBothObjects) {
    SceneObject& gate = Trigger("Gate", {0, 0, 0}, {2, 4, 2}, "checkpoint");
    auto& gateLog = gate.AddComponent<ContactLog>();
    RigidBody& car = Body("Car", {-5, 0, 0});
    car.SetKinematic(true);
    car.Obj().SetTag("Player");
    auto& carLog = car.Obj().AddComponent<ContactLog>();

    // The kinematic car is placed by hand and the steps then let physics notice. The gate reaches
    // 1 m each way and the car half a metre, so they overlap at x = 0 and 0.5 and are well apart
    // at 6.
    auto placeAndStep = [&](float x, int steps) {
        car.Obj().SetPosition({x, 0, 0});
        Steps(steps);
    };
    placeAndStep(0.0f, 10);  // in, and staying in
    // Ten steps inside give one entry, not ten.
    EXPECT_EQ(gateLog.entered, std::vector<std::string>{"Car"});
    EXPECT_EQ(carLog.entered, std::vector<std::string>{"Gate"});
    placeAndStep(0.5f, 5);  // moving about inside
    EXPECT_EQ(gateLog.entered.size(), 1u);
    placeAndStep(6.0f, 5);  // out
    EXPECT_EQ(gateLog.exited, std::vector<std::string>{"Car"});
    EXPECT_EQ(carLog.exited, std::vector<std::string>{"Gate"});
    placeAndStep(0.0f, 3);  // in again
    EXPECT_EQ(gateLog.entered.size(), 2u);
    EXPECT_EQ(carLog.entered.size(), 2u);
}

TEST_F(PhysicsWorldTest, ATriggerMovedAlongItsWayMeetsWhatStandsAtTheFarEndTurnedAnyWay) {
    // A long gate, its shape off its object's origin, that travels 10 m and turns round there.
    SceneObject& gate = Trigger("Gate", {0, 0, 0}, {1, 1, 6});
    auto* box = gate.GetComponent<BoxCollider>();
    // The box now runs from z = -2 to 4 about the object, so turning it also swings its middle
    // aside.
    box->center = {0, 0, 1};
    auto& gateLog = gate.AddComponent<ContactLog>();
    RigidBody& past = Body("Past", {12.5f, 0, 0}, 1.0f, glm::vec3(0.5f));  // only the turned gate reaches it
    past.SetKinematic(true);
    RigidBody& behind = Body("Behind", {-7, 0, 0}, 1.0f, glm::vec3(0.5f));
    behind.SetKinematic(true);
    Steps(2);
    const glm::vec3 from{0, 0, 0}, to{10, 0, 0};
    auto moveTo = [&](glm::vec3 at, float yaw) {
        // Turned by 90 degrees at x = 10, the long side lies along x from 8 to 14 and covers Past,
        // which begins at 12.25. Unturned there, it would end at 10.5.
        gate.SetPositionAndRotation(at, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        // Told both ends of the whole way, the same on each call, not the last short move.
        box->SyncTransformAlong(from, to);
        Steps(2);
    };
    moveTo({5, 0, 0}, 0.0f);
    EXPECT_TRUE(gateLog.entered.empty());
    moveTo(to, 90.0f);
    EXPECT_EQ(gateLog.entered, std::vector<std::string>{"Past"});
    moveTo(from, 0.0f);
    EXPECT_EQ(gateLog.exited, std::vector<std::string>{"Past"});
    // Behind ends at x = -6.75, far from anything the gate covers, so a box stretched along the
    // way must not report it as touched.
    EXPECT_EQ(gateLog.entered.size(), 1u) << "nothing behind the start is ever reached";
}

TEST_F(PhysicsWorldTest, AKinematicBodyKeptBoxedAlongItsWayMeetsWhatStandsAtTheFarEnd) {
    RigidBody& mover = Body("Mover", {0, 0, 0}, 1.0f, {1, 1, 6});
    mover.SetKinematic(true);
    // The centre of mass lies off the object's origin, so position and turning must still be taken
    // about the object.
    mover.SetCenterOfMass({0, 0, 1});
    SceneObject& past = Trigger("Past", {12.5f, 0, 0}, glm::vec3(0.5f));  // only the turned mover reaches it
    auto& pastLog = past.AddComponent<ContactLog>();
    Steps(2);
    const glm::vec3 from{0, 0, 0}, to{10, 0, 0};
    auto sweepTo = [&](glm::vec3 at, float yaw) {
        for (int i = 0; i < 10; ++i) {
            // Each pass halves the distance left, so ten passes leave 1/1024 of it: about 5 mm of
            // the 5 m to the far end.
            mover.MovePosition(glm::mix(mover.Position(), at, 0.5f));
            mover.MoveRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
            // Repeated on each pass, after the new pose is asked for and before the step. Turned
            // at x = 10 the mover reaches from 7 to 13, far enough for Past at 12.25.
            mover.KeepBoxAlong(from, to);
            Steps(1);
        }
    };
    sweepTo({5, 0, 0}, 0.0f);
    EXPECT_TRUE(pastLog.entered.empty());
    sweepTo(to, 90.0f);
    EXPECT_EQ(pastLog.entered, std::vector<std::string>{"Mover"});
    sweepTo(from, 0.0f);
    EXPECT_EQ(pastLog.exited, std::vector<std::string>{"Mover"});
}

TEST_F(PhysicsWorldTest, FallingBodyEntersTriggerWithItsTag) {
    SceneObject& zone = Trigger("Respawner", {0, 2, 0}, {4, 1, 4}, "Respawner");
    auto& zoneLog = zone.AddComponent<ContactLog>();
    RigidBody& car = Body("Car", {0, 6, 0});
    // Reads the tag inside the hook, to show that the car is handed the zone and not itself.
    struct TagSeen : Component {
        std::string tag;
        void OnTriggerEntered(SceneObject& other) override { tag = other.Tag(); }
    };
    auto& seen = car.Obj().AddComponent<TagSeen>();
    // The car's underside falls 3 m to the zone's top, and its top must fall 5 m to leave at the
    // bottom, about 1 s in all, which the steps have to cover.
    Steps(60);
    EXPECT_EQ(zoneLog.entered, std::vector<std::string>{"Car"});
    EXPECT_EQ(zoneLog.exited, std::vector<std::string>{"Car"});
    EXPECT_EQ(seen.tag, "Respawner");
}

TEST_F(PhysicsWorldTest, StaticGeometryNeverEntersTriggers) {
    SceneObject& zone = Trigger("Zone", {0, 0, 0}, {4, 4, 4});
    auto& log = zone.AddComponent<ContactLog>();
    // Placed inside the zone from the start, so there is an overlap to ignore; neither object has
    // a body.
    StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
    Steps(5);
    EXPECT_TRUE(log.entered.empty());
}

TEST_F(PhysicsWorldTest, CollisionBeganIsRaisedOnceOnBothWithTheOther) {
    SceneObject& ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& groundLog = ground.AddComponent<ContactLog>();
    RigidBody& box = Body("Box", {0, 2, 0});
    auto& boxLog = box.Obj().AddComponent<ContactLog>();
    // Long enough to land and lie there, so resting contact must not raise the hook again.
    Steps(100);
    ASSERT_EQ(boxLog.collisions.size(), 1u);
    ASSERT_EQ(groundLog.collisions.size(), 1u);
    EXPECT_EQ(boxLog.collisions[0].other, &ground);
    EXPECT_EQ(groundLog.collisions[0].other, &box.Obj());
    EXPECT_GT(boxLog.collisions[0].normal.y, 0.9f);   // pointing at the box
    EXPECT_LT(groundLog.collisions[0].normal.y, -0.9f);
    // The underside starts 1.5 m above the ground, so it lands at the square root of 2 * 9.81 *
    // 1.5, about 5.4 m/s. The tolerance allows for stepping and for gravity's last step.
    EXPECT_NEAR(boxLog.collisions[0].relativeSpeed, std::sqrt(2.0f * 9.81f * 1.5f), 0.5f);
}

struct RayCase {
    const char* name;
    float length;
    LayerMask mask;
    bool hitTriggers;
    const char* expected;  // name of the object hit, or "" for none
};

// The same three pieces are queried once for each RayCase, which varies length, mask and whether
// triggers count.
class RaycastTest : public PhysicsFixture, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, RespectsLengthMaskAndTriggers) {
    // Looking down from y = 10: a trigger at 7.5..8.5, a box on layer 3 at 4.5..5.5, ground at -1..0.
    Trigger("Sensor", {0, 8, 0}, {2, 1, 2});
    StaticBox("Crate", {0, 5, 0}, {1, 1, 1}).SetLayer(3);
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    const RayCase& c = GetParam();
    // The direction is 3 long on purpose: length is in metres and must not be scaled by it.
    auto hit = Physics().Raycast({0, 10, 0}, {0, -3, 0}, c.length, c.mask, c.hitTriggers);
    // AnyRayHits leaves triggers out, so the two queries can be compared only when the raycast
    // does too.
    if (!c.hitTriggers) {
        const PhysicsWorld::Ray down[] = {{{0, -3, 0}, c.length}};
        EXPECT_EQ(Physics().AnyRayHits({0, 10, 0}, down, c.mask), hit.has_value()) << c.name;
    }
    if (std::strlen(c.expected) == 0) {
        EXPECT_FALSE(hit) << c.name;
        return;
    }
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->object->Name(), c.expected) << c.name;
    // The ray starts at y = 10 and goes straight down, so distance and height must add up to 10.
    EXPECT_NEAR(hit->distance, 10.0f - hit->point.y, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
}

// The crate's top is 4.5 m below the start, so 4 m falls short and 4.6 m reaches it. The sensor is
// nearer still, at 1.5 m, and must be passed over unless asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(RayCase{"nearest solid", PhysicsWorld::kUnlimited, kAllLayers, false, "Crate"},
                      RayCase{"too short", 4.0f, kAllLayers, false, ""},
                      RayCase{"just long enough", 4.6f, kAllLayers, false, "Crate"},
                      RayCase{"crate layer masked out", 100.0f, ~LayerBit(3), false, "Ground"},
                      RayCase{"only the crate layer", 100.0f, LayerBit(3), false, "Crate"},
                      RayCase{"nothing on the mask", 100.0f, LayerBit(7), false, ""},
                      RayCase{"triggers asked for", 100.0f, kAllLayers, true, "Sensor"}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names in GoogleTest may hold only letters, digits and underscores.
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(PhysicsWorldTest, AnyRayHitsWhenALaterRayDoesAndNotThroughTriggersOrPastItsLength) {
    // From the origin: a wall 3 m to the east, a sensor 1 m to the north.
    StaticBox("Wall", {3.5f, 0, 0}, {1, 4, 4});
    Trigger("Sensor", {0, 0, -1.5f}, {1, 1, 1});
    // The first ray goes straight into the sensor, whose near side is at z = -1; the second has a
    // zero direction, which can't be normalized.
    const PhysicsWorld::Ray northOnly[] = {{{0, 0, -1}, 5.0f}, {{0, 0, 0}, 5.0f}};
    EXPECT_FALSE(Physics().AnyRayHits({0, 0, 0}, northOnly)) << "a trigger is no hit; a ray without a way is none";
    // The wall's near side is at x = 3, just past the 2.9 m this ray is given.
    const PhysicsWorld::Ray shortEast[] = {{{0, 0, -1}, 5.0f}, {{1, 0, 0}, 2.9f}};
    EXPECT_FALSE(Physics().AnyRayHits({0, 0, 0}, shortEast));
    // The first two rays miss, so the search has to go on to the third. That one has a direction 2
    // long and a length of 3.1 m, which again counts in metres.
    const PhysicsWorld::Ray east[] = {{{0, 0, -1}, 5.0f}, {{0, 1, 0}, 5.0f}, {{2, 0, 0}, 3.1f}};
    EXPECT_TRUE(Physics().AnyRayHits({0, 0, 0}, east));
    // Far from everything the looked-up objects are none, and nothing is hit.
    EXPECT_FALSE(Physics().AnyRayHits({100, 0, 0}, east));
}

TEST_F(PhysicsWorldTest, RaycastIsExactOnAKilometresWideGround) {
    // Bullet's iterative ray test is centimetres off (or misses) on a box this big.
    StaticBox("Ground", {0, -0.5f, 0}, {3000, 1, 3000});
    for (float x : {0.0f, 3.3f, 17.7f, 150.2f, 1200.9f}) {
        // The ground's top is at y = 0, so the start is 0.7 m above it wherever x is. The points
        // run from the middle out to more than a kilometre away.
        auto hit = Physics().Raycast({x, 0.7f, -x * 0.7f}, {0, -1, 0}, 1.0f);
        ASSERT_TRUE(hit) << x;
        EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f) << x;
        EXPECT_NEAR(hit->distance, 0.7f, 1e-4f) << x;
    }
}

TEST_F(PhysicsWorldTest, RaycastReportsTheBodyOfAChildCollider) {
    RigidBody& car = Body("Car", {0, 0, 0});
    car.SetKinematic(true);
    SceneObject& roof = car.Obj().CreateChild("Roof");
    roof.SetLocalPosition({0, 1, 0});
    // The roof has no body of its own, so it belongs to the car's. Its top is at 1 + 0.1 = 1.1,
    // above the car's own box, and the hit names the car and not the roof.
    roof.AddComponent<BoxCollider>(glm::vec3(1, 0.2f, 1));
    auto hit = Physics().Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.1f, 1e-3f);
    EXPECT_EQ(hit->body, &car);
    EXPECT_EQ(hit->object, &car.Obj());
}

TEST_F(PhysicsWorldTest, WedgeSlopesUpTowardsForward) {
    SceneObject& ramp = scene.CreateObject("Ramp");
    // Here the wedge is 10 m long and 2 m high, its base at y = 0.
    ramp.AddComponent<ConvexCollider>(ConvexCollider::Wedge(4.0f, 10.0f, 2.0f));
    for (float z : {4.0f, 0.0f, -4.0f}) {
        auto hit = Physics().Raycast({0, 10, z}, {0, -1, 0});
        ASSERT_TRUE(hit) << z;
        // Height falls evenly from 2 at z = -5 to 0 at z = 5: at z = 4 it is 0.2, at z = -4 it is
        // 1.8. Forward is therefore -z.
        const float expected = 2.0f * (5.0f - z) / 10.0f;
        EXPECT_NEAR(hit->point.y, expected, 0.02f) << z;
    }
}

// What stands at the origin (a unit piece centred there) and whether cameras treat it as
// scenery: looked at along a ray from x = 5, and probed with a point and a sphere.
struct SceneryCase {
    const char* name;
    bool scenery;
};

class SceneryTest : public PhysicsFixture, public ::testing::WithParamInterface<SceneryCase> {
protected:
    // The case name chooses what is built. A name that matches no branch leaves the scene empty,
    // and a case expecting no scenery would then pass without testing anything, so names here and
    // in the list below must change together.
    void SetUp() override {
        const std::string name = GetParam().name;
        if (name == "static box") StaticBox("Piece", {0, 0, 0}, {1, 1, 1});
        if (name == "ramp") {
            SceneObject& ramp = scene.CreateObject("Piece");
            // The wedge's base is at its origin, so it is lowered by half its height to sit
            // centred like the other pieces.
            ramp.SetPosition({0, -0.5f, 0});
            ramp.AddComponent<ConvexCollider>(ConvexCollider::Wedge(1.0f, 1.0f, 1.0f));
        }
        if (name == "trigger") Trigger("Piece", {0, 0, 0}, {1, 1, 1});
        if (name == "moving body") Body("Piece", {0, 0, 0}).SetUseGravity(false);
        if (name == "kinematic obstacle") Body("Piece", {0, 0, 0}).SetKinematic(true);
        if (name == "under the ignored object") {
            // The car's own box is 40 m up, out of reach of the queries. Its child is then set to
            // the world's origin, so leaving out the car must leave out what hangs under it as
            // well.
            RigidBody& car = Body("Car", {0, 40, 0});
            car.SetKinematic(true);
            SceneObject& part = car.Obj().CreateChild("Piece");
            part.SetPosition({0, 0, 0});
            part.AddComponent<BoxCollider>(glm::vec3(1.0f));
            ignore = &car.Obj();
        }
    }
    // Stays null in the other cases, where no object is left out.
    const SceneObject* ignore = nullptr;
};

TEST_P(SceneryTest, RaysAndProbesSeeOnlyTheScenery) {
    const bool scenery = GetParam().scenery;
    // The height suits the ramp too: at z = 0 its slope is at y = 0, so y = -0.25 runs into its
    // side. All pieces have that side at x = 0.5, which is 4.5 m from the start.
    const auto hit = Physics().RaycastScenery({5, -0.25f, 0}, {-1, 0, 0}, 10.0f, ignore);
    EXPECT_EQ(hit.has_value(), scenery);
    if (hit) {
        EXPECT_NEAR(hit->distance, 4.5f, 0.05f);
    }
    // Radius zero asks about a single point. At z = 0.1 the ramp's slope is at y = -0.1, so the
    // point is inside that as well.
    EXPECT_EQ(Physics().SceneryOverlaps({0.1f, -0.25f, 0.1f}, 0.0f, ignore), scenery) << "a point inside";
    // From x = 0.8 the side is 0.3 away, within the radius of 0.35; from x = 1 it is 0.5 away.
    EXPECT_EQ(Physics().SceneryOverlaps({0.8f, -0.25f, 0}, 0.35f, ignore), scenery) << "a sphere touching the side";
    EXPECT_FALSE(Physics().SceneryOverlaps({1.0f, -0.25f, 0}, 0.35f, ignore)) << "a sphere clear of it";
}

INSTANTIATE_TEST_SUITE_P(Pieces, SceneryTest,
                         ::testing::Values(SceneryCase{"static box", true}, SceneryCase{"ramp", true},
                                           SceneryCase{"kinematic obstacle", true}, SceneryCase{"trigger", false},
                                           SceneryCase{"moving body", false},
                                           SceneryCase{"under the ignored object", false}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(PhysicsWorldTest, FlatConvexGivesAnErrorAndNoShape) {
    // Old messages are dropped, so the one found below comes from this collider.
    Log::Clear();
    SceneObject& bad = scene.CreateObject("FlatRamp");
    // Four corners of a square, all at y = 0; the ray goes through its middle and would hit if a
    // shape had been made.
    bad.AddComponent<ConvexCollider>(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    EXPECT_FALSE(Physics().Raycast({0.5f, 5, 0.5f}, {0, -1, 0}));
    EXPECT_TRUE(Log::Contains("ConvexCollider on FlatRamp: its 4 points span no volume"));
}

TEST_F(PhysicsWorldTest, EnterNearestTriggerRaisesOnBothWithoutMoving) {
    SceneObject& near = Trigger("NearFinish", {10, 0, 0}, {2, 2, 2}, "Finish");
    SceneObject& far = Trigger("FarFinish", {50, 0, 0}, {2, 2, 2}, "Finish");
    Trigger("Checkpoint", {1, 0, 0}, {2, 2, 2}, "checkpoint");
    auto& nearLog = near.AddComponent<ContactLog>();
    auto& farLog = far.AddComponent<ContactLog>();
    RigidBody& car = Body("Car", {0, 0, 0});
    car.SetKinematic(true);
    SceneObject& wheel = car.Obj().CreateChild("Wheel");
    auto& carLog = car.Obj().AddComponent<ContactLog>();

    // Asked for with a child, but the hooks name the car that carries its body. The checkpoint is
    // nearer and is passed over for its tag. No step runs, so the hooks are raised within the
    // call.
    EXPECT_EQ(Physics().EnterNearestTrigger(wheel, "Finish"), &near);
    EXPECT_EQ(nearLog.entered, std::vector<std::string>{"Car"});
    EXPECT_TRUE(farLog.entered.empty());
    EXPECT_EQ(carLog.entered, std::vector<std::string>{"NearFinish"});
    EXPECT_EQ(car.Obj().Position(), glm::vec3(0.0f));
    EXPECT_EQ(Physics().EnterNearestTrigger(car.Obj(), "Hurdle"), nullptr);
}

TEST_F(PhysicsWorldTest, CoarseStepsTakeFewerBulletStepsUnlessAFullOneIsAskedForThatStep) {
    rr::test::BulletStepCounter counter;
    Physics().AddAction(counter);
    // Four Bullet steps are the full number. A coarse value of 0 leaves it so, 2 and 1 lower it, 9
    // can't raise it, and a requested full step overrides the 2.
    const struct {
        int coarse;
        bool full;
        int bulletSteps;
    } cases[] = {{0, false, 4}, {2, false, 2}, {2, true, 4}, {1, false, 1}, {9, false, 4}};
    for (const auto& c : cases) {
        Physics().SetCoarseSubsteps(c.coarse);
        if (c.full) Physics().RequireFullStep();
        // What a car works its brakes out with must be the length of the steps that run.
        EXPECT_FLOAT_EQ(Physics().SubstepDelta(), Clock::kFixedDelta / static_cast<float>(c.bulletSteps));
        // Actions run once in each Bullet step, so after one tick the counter holds that tick's
        // number of them.
        counter.steps = 0;
        Steps(1);
        EXPECT_EQ(counter.steps, c.bulletSteps) << "coarse " << c.coarse << (c.full ? ", full step asked" : "");
    }
    Physics().SetCoarseSubsteps(2);
    Physics().RequireFullStep();
    // This step uses up the request, so the next one is back at two.
    Steps(1);
    counter.steps = 0;
    Steps(1);
    EXPECT_EQ(counter.steps, 2) << "a full step is asked for one step only";
    // The counter is local and goes before the fixture's world does, so it must be taken out while
    // it still exists.
    Physics().RemoveAction(counter);
}

TEST_F(PhysicsWorldTest, MadeOnFirstNeedWhenTheWorldHasNone) {
    // A second world beside the fixture's. The fixture has physics, yet Current() is null now, so
    // it speaks for the newer world.
    World bare;
    Scene& s = bare.CreateScene("bare");
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    // Adding the first collider is what makes the physics world, and the ray then finds the sphere
    // without a step.
    s.CreateObject("Box").AddComponent<SphereCollider>(1.0f);
    ASSERT_NE(PhysicsWorld::Current(), nullptr);
    EXPECT_TRUE(PhysicsWorld::Current()->Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(PhysicsWorldTest, BodiesOutliveAReplacedPhysicsWorld) {
    RigidBody& body = Body("Box", {0, 0, 0});
    Steps(2);
    // The body was made in the physics world that ends here. Stepping, changing and destroying it
    // afterwards must work with the new one and not reach back into the old.
    world.SetPhysics(std::make_unique<PhysicsWorld>());
    Steps(2);
    body.SetKinematic(true);
    world.Destroy(body.Obj());
    Steps(1);
    // Getting this far without a crash is the whole check.
    SUCCEED();
}

// Several bodies tumbling onto a ramp and each other: stepping two fresh worlds the same way
// must give the same transforms to the last bit.
std::vector<float> Tumble(int steps) {
    World w;
    w.SetPhysics(std::make_unique<PhysicsWorld>());
    Scene& s = w.CreateScene("tumble");
    SceneObject& ground = s.CreateObject("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(glm::vec3(40, 1, 40));
    s.CreateObject("Ramp").AddComponent<ConvexCollider>(ConvexCollider::Wedge(6, 8, 2));
    // Plain pointers into the world, which dies on return; the poses are copied out before that.
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 6; ++i) {
        SceneObject& o = s.CreateObject("Box" + std::to_string(i));
        // Each box starts 1.1 m above the one before, from y = 3 to 8.5, shifted sideways and
        // turned 0.3 rad more, with masses from 1 to 6, so they land unevenly and hit each other.
        o.SetPosition({0.3f * i - 0.7f, 3.0f + 1.1f * i, 0.2f * i - 1.0f});
        o.SetRotation(glm::angleAxis(0.3f * i, glm::normalize(glm::vec3(1, 1, 0))));
        o.AddComponent<BoxCollider>(glm::vec3(0.8f, 0.5f, 1.2f));
        bodies.push_back(&o.AddComponent<RigidBody>(1.0f + i));
    }
    for (int i = 0; i < steps; ++i) w.Tick(Clock::kFixedDelta);
    std::vector<float> out;
    for (RigidBody* b : bodies) {
        const glm::vec3 p = b->Obj().Position();
        const glm::quat q = b->Obj().Rotation();
        // Seven numbers a body, in creation order.
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminismTest, SameStartSameStepsSameTransformsBitForBit) {
    const std::vector<float> first = Tumble(200);
    const std::vector<float> second = Tumble(200);
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes also tells 0 from -0, which == would let pass.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_NE(first, Tumble(199));  // the bodies were still moving, so the check means something
}

}  // namespace
