/*
 * Checks that the autopilot steers a simulated car along a route, keeps to the speeds of its
 * waypoints, copes with a jump and a wall, and that routes are read from JSON with clear errors. A
 * test hands a list of waypoints to an Autopilot, gives it to the car and advances the world in
 * fixed steps. Run gathers how near the car came to the waypoints and how far it tilted, and the
 * tests judge the drive by these figures.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CarFixture.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/vehicle_kit/Autopilot.hpp"

using namespace rr;
using rr::test::CarFixture;

namespace {

class AutopilotTest : public CarFixture {
protected:
    // Drives until the route is done (or the time is up); notes how close the car came to
    // each waypoint and whether it ever tipped.
    float Run(std::vector<RoutePoint> route, float seconds) {
        // Sized before the route is moved away on the next line. The start value is larger than
        // any distance on these routes, so the first step replaces it.
        closest.assign(route.size(), 1e9f);
        pilot = std::make_shared<Autopilot>(std::move(route));
        car.SetAutopilot(pilot);
        int steps = 0;
        for (; steps < static_cast<int>(seconds / Clock::kFixedDelta) && !pilot->Finished(); ++steps) {
            Steps(1);
            for (size_t i = 0; i < closest.size(); ++i) {
                const glm::vec3 d = pilot->Route()[i].position - car.Obj().Position();
                // Measures on the ground plane, x and z, so the height of the car over a waypoint
                // does not count.
                closest[i] = std::min(closest[i], glm::length(glm::vec2(d.x, d.z)));
            }
            lowestUp = std::min(lowestUp, car.Obj().Up().y);
        }
        // Equals about the whole time limit when the route was not finished, so callers check
        // Finished() first.
        return steps * Clock::kFixedDelta;
    }

    CarController& car = SpawnCar();
    std::shared_ptr<Autopilot> pilot;
    std::vector<float> closest;
    // The y part of the car's up vector: 1 when upright, 0 when lying on its side. Run keeps the
    // lowest value seen.
    float lowestUp = 1.0f;
};

TEST_F(AutopilotTest, FollowsATurningRouteAndStopsAtItsEnd) {
    // Each entry is a position in metres and a speed in km/h; the last number is the time limit in
    // seconds.
    const float took = Run({{{0, 0, -60}, 70}, {{40, 0, -110}, 45}, {{120, 0, -120}, 60}, {{160, 0, -80}, 40}}, 40.0f);
    ASSERT_TRUE(pilot->Finished()) << "stuck at waypoint " << pilot->NextWaypoint() << " after " << took << " s";
    for (size_t i = 0; i < closest.size(); ++i) EXPECT_LT(closest[i], 5.0f) << "waypoint " << i;
    EXPECT_GT(lowestUp, 0.9f);
    // The route is done at this point, and the pilot gets four more seconds to bring the car to
    // rest.
    Seconds(4.0f);
    EXPECT_LT(car.speed, 1.0f);
    EXPECT_EQ(car.direction, 1);  // stopped, not backing away
}

TEST_F(AutopilotTest, HoldsTheWaypointSpeedOnAStraight) {
    // At 50 km/h the car covers under 170 m in 12 s, so the end of the route does not disturb the
    // speed.
    pilot = std::make_shared<Autopilot>(std::vector<RoutePoint>{{{0, 0, -1000}, 50}});
    car.SetAutopilot(pilot);
    Seconds(12.0f);
    EXPECT_NEAR(car.speed, 50.0f, 5.0f);
    EXPECT_NEAR(car.Obj().Position().x, 0.0f, 1.0f);
}

TEST_F(AutopilotTest, SlowsDownBeforeASlowWaypoint) {
    pilot = std::make_shared<Autopilot>(std::vector<RoutePoint>{{{0, 0, -300}, 100}, {{0, 0, -400}, 30}, {{0, 0, -600}, 30}});
    car.SetAutopilot(pilot);
    float speedAtSlowPoint = 0.0f;
    // Index 2 comes up once the slow waypoint is passed, so the last speed stored is the one at
    // that point. The step limit ends the loop if the car gets stuck.
    for (int i = 0; i < 2000 && pilot->NextWaypoint() < 2; ++i) {
        Steps(1);
        speedAtSlowPoint = car.speed;
    }
    EXPECT_LT(speedAtSlowPoint, 40.0f);
    EXPECT_GT(pilot->TargetSpeed(), 0.0f);
}

// The plan brakes in time for a slow waypoint behind many fast ones, and only for one within
// braking reach (7 m/s²: from 100 km/h that is 55 m).
TEST_F(AutopilotTest, PlansForASlowWaypointWithinBrakingReachOnly) {
    struct Case {
        float slowAt;  // m ahead
        float expected;  // km/h
    };
    // The expected value is the speed from which 7 m/s² brakes down to 10 km/h: v² = 2.78² + 2 * 7
    // * 45, so v is about 25.3 m/s or 91 km/h. At 200 m the slow point is out of reach and the
    // plan stays at 100.
    for (const Case c : {Case{45.0f, 3.6f * std::sqrt(100.0f / 36.0f * 100.0f / 36.0f + 14.0f * 45.0f)}, Case{200.0f, 100.0f}}) {
        std::vector<RoutePoint> route;
        // Puts a fast waypoint every 5 m, eight of them before the slow one at 45 m, so looking
        // just one or two waypoints ahead would miss it.
        for (float z = 5.0f; z < c.slowAt; z += 5.0f) route.push_back({{0, 0, -z}, 100});
        route.push_back({{0, 0, -c.slowAt}, 10});
        auto planner = std::make_shared<Autopilot>(route);
        car.SetAutopilot(planner);
        // One step is enough to plan, and the car has hardly moved, so the distance is still
        // slowAt.
        Steps(1);
        EXPECT_NEAR(planner->TargetSpeed(), c.expected, 1.0f) << "slow waypoint " << c.slowAt << " m ahead";
    }
}

TEST_F(AutopilotTest, TakesARampJumpAndCarriesOn) {
    // The base of a 15 degree slope that rises 2 m, about 7.5 m.
    const float length = 2.0f / std::tan(glm::radians(15.0f));
    SceneObject& ramp = scene.CreateObject("Ramp");
    ramp.SetPosition({0, 0, -100});
    ramp.AddComponent<ConvexCollider>(ConvexCollider::Wedge(6, length, 2));
    Run({{{0, 0, -80}, 85}, {{0, 0, -180}, 80}, {{10, 0, -260}, 50}}, 30.0f);
    ASSERT_TRUE(pilot->Finished()) << "stuck at waypoint " << pilot->NextWaypoint();
    EXPECT_GT(lowestUp, 0.85f);
}

TEST_F(AutopilotTest, BacksOutWhenAWallStopsIt) {
    // Nose to a long wall, with the route off to the right: too tight to turn in one go.
    SceneObject& wall = scene.CreateObject("Wall");
    wall.SetPosition({0, 1, -3});
    wall.AddComponent<BoxCollider>(glm::vec3(30, 2, 1));
    bool reversed = false;
    pilot = std::make_shared<Autopilot>(std::vector<RoutePoint>{{{25, 0, 0}, 30}, {{50, 0, 0}, 30}});
    car.SetAutopilot(pilot);
    for (int i = 0; i < 1500 && !pilot->Finished(); ++i) {
        Steps(1);
        // Remembers that the car went backwards at some point, since by the end it drives forward
        // again.
        reversed = reversed || car.direction < 0;
    }
    EXPECT_TRUE(reversed);
    EXPECT_TRUE(pilot->Finished()) << "stuck at waypoint " << pilot->NextWaypoint();
}

TEST_F(AutopilotTest, DrivesOnlyWhileTheCarMayBeDriven) {
    car.SetCanControl(false);
    Run({{{0, 0, -100}, 60}}, 2.0f);
    EXPECT_LT(car.speed, 0.5f);
    // Taking the pilot away must also let go of the inputs it held, or the car would not listen to
    // the player.
    car.SetAutopilot(nullptr);
    EXPECT_FALSE(car.InputsHeld());
}

TEST(RoutePointTest, ReadsARouteAndRefusesBadWaypoints) {
    auto read = [](const char* text) {
        const nlohmann::json json = nlohmann::json::parse(text);
        // Nothing is loaded from this path; it is the name that error messages start with.
        JsonReader r(json, "levels/L1.json");
        return RoutePoint::ListFromJson(r, "route");
    };
    const auto route = read(R"({"route": [{"position": [1, 0, -20], "speed": 80, "boost": true}, {"position": [5, 0, -90], "speed": 40}]})");
    ASSERT_EQ(route.size(), 2u);
    EXPECT_EQ(route[0].position, glm::vec3(1, 0, -20));
    EXPECT_TRUE(route[0].boost);
    // A waypoint without the boost key reads as false.
    EXPECT_FALSE(route[1].boost);
    EXPECT_FLOAT_EQ(route[1].speed, 40.0f);

    auto error = [&](const char* text) {
        try {
            read(text);
        } catch (const AssetError& e) {
            return std::string(e.what());
        }
        // Returned when nothing was thrown, so a missing refusal shows up as a text that does not
        // match.
        return std::string("no error");
    };
    EXPECT_EQ(error(R"({"route": []})"), "levels/L1.json: route: a route needs at least one waypoint");
    EXPECT_EQ(error(R"({"route": [{"position": [0, 0, 0], "speed": 0}]})"), "levels/L1.json: route[0].speed: must be above 0 km/h");
    EXPECT_EQ(error(R"({"route": [{"speed": 10}]})"), "levels/L1.json: route[0].position: missing");
}

}  // namespace
