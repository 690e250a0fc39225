/*
 * Checks the two halves of wrong-way detection: finding the route's direction near a position, and
 * judging a movement vector against such a direction.
 */
#include <gtest/gtest.h>

#include "classic_run/WrongWayCheck.hpp"

namespace rr::test {
namespace {

const std::vector<RoutePoint> kBend = {RoutePoint{{0, 0, 0}}, RoutePoint{{0, 0, -100}}, RoutePoint{{100, 0, -100}}};

TEST(WrongWayCheckTest, TheRouteDirectionIsTheNearestSegments) {
    const auto first = WrongWayCheck::RouteDirectionNear(kBend, {2.0f, 5.0f, -40.0f});
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->z, -1.0f, 1e-5f);
    // This point is 2 units off the second leg but 60 off the first, so the expected direction
    // turns from -z to +x.
    const auto second = WrongWayCheck::RouteDirectionNear(kBend, {60.0f, 0.0f, -98.0f});
    ASSERT_TRUE(second);
    EXPECT_NEAR(second->x, 1.0f, 1e-5f);
    EXPECT_FALSE(WrongWayCheck::RouteDirectionNear({RoutePoint{{1, 0, 1}}}, {0, 0, 0}));
    // Two points, but one straight above the other: their segment has no horizontal direction, so
    // the result is empty too.
    EXPECT_FALSE(WrongWayCheck::RouteDirectionNear({RoutePoint{{1, 0, 1}}, RoutePoint{{1, 3, 1}}}, {0, 0, 0}));
}

TEST(WrongWayCheckTest, OnlyHeadingWellAgainstTheRouteIsGoingBack) {
    const glm::vec3 along{0.0f, 0.0f, -1.0f};
    EXPECT_TRUE(WrongWayCheck::GoingBack({0.0f, 0.0f, 20.0f}, along));
    EXPECT_TRUE(WrongWayCheck::GoingBack({5.0f, -3.0f, 15.0f}, along));
    EXPECT_FALSE(WrongWayCheck::GoingBack({20.0f, 0.0f, 0.0f}, along));  // across the road
    EXPECT_FALSE(WrongWayCheck::GoingBack({0.0f, 0.0f, -20.0f}, along));
    EXPECT_FALSE(WrongWayCheck::GoingBack({0.0f, -9.0f, 0.0f}, along));  // falling straight down
}

}  // namespace
}  // namespace rr::test
