// Where a level's pieces and everything on them end up: each piece begins where the one
// before it ended, running the way it ended.
#include "scenes/TrackLayout.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/assets/JsonReader.hpp"

namespace rr {
namespace {

LevelFile Parse(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text);
    JsonReader reader(json, "levels/test.json");
    return LevelFile::FromJson(reader);
}

// A 20 m road, `piece`, then the finish; the level starts at `start` towards `heading`.
LevelFile WithPiece(const std::string& piece, const std::string& start = "[0, 0, 0]", float heading = 0.0f) {
    return Parse(R"({"level": 1, "name": "T", "time": 60, "start": )" + start + R"(, "heading": )" +
                 std::to_string(heading) + R"(, "track": [{"piece": "road", "length": 20, "speed": 60}, )" + piece +
                 R"(, {"piece": "finish", "speed": 40}]})");
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

struct PieceCase {
    const char* name;
    std::string piece;
    glm::vec3 end;  // where the next piece begins
    float heading;
};

class PieceEndTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceEndTest, TheNextPieceBeginsWhereThisOneEnds) {
    const LevelFile level = WithPiece(GetParam().piece);
    const TrackLayout layout(level);
    ASSERT_EQ(layout.PieceStarts().size(), 4u);
    ExpectNear(layout.PieceStarts()[1].position, {0, 0, -20});
    ExpectNear(layout.PieceStarts()[2].position, GetParam().end);
    EXPECT_NEAR(layout.PieceStarts()[2].heading, GetParam().heading, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, PieceEndTest,
    ::testing::Values(PieceCase{"RoadClimbs", R"({"piece": "road", "length": 40, "rise": 4})", {0, 4, -60}, 0},
                      PieceCase{"RampEndsAtItsLip", R"({"piece": "ramp", "length": 10, "height": 2})", {0, 2, -30}, 0},
                      PieceCase{"KickerEndsAtItsFoot", R"({"piece": "kicker", "length": 10, "height": 2})", {0, 0, -30}, 0},
                      PieceCase{"GapLandsLower", R"({"piece": "gap", "length": 15, "rise": -3})", {0, -3, -35}, 0},
                      PieceCase{"RightTurn", R"({"piece": "turn", "angle": 90, "radius": 20})", {20, 0, -40}, 90},
                      PieceCase{"LeftTurnThatClimbs", R"({"piece": "turn", "angle": -90, "radius": 20, "rise": 5})",
                                {-20, 5, -40}, -90},
                      PieceCase{"HalfTurnBack", R"({"piece": "turn", "angle": 180, "radius": 10})", {20, 0, -20}, 180}),
    [](const auto& info) { return std::string(info.param.name); });

// The layout refers to its level, which must outlive it: a temporary is refused.
static_assert(!std::is_constructible_v<TrackLayout, LevelFile&&>);
static_assert(std::is_constructible_v<TrackLayout, const LevelFile&>);

TEST(TrackLayout, StartsAtTheLevelsStartAndHeadingWithTheCarEightMetresIn) {
    const LevelFile level = WithPiece(R"({"piece": "road", "length": 10})", "[5, 1, 0]", 90.0f);
    const TrackLayout layout(level);
    ExpectNear(layout.Spawn().position, {13, 1, 0});
    EXPECT_NEAR(layout.Spawn().heading, 90.0f, 1e-4f);
    ExpectNear(layout.PieceStarts()[2].position, {35, 1, 0});
    // The finish line stands 10 m into the finish piece, across the whole road.
    ExpectNear(layout.Finish().position, {45, 1, 0});
    int finishes = 0;
    for (const TrackLayout::Volume& v : layout.Volumes())
        if (v.tag == "Finish") {
            ++finishes;
            ExpectNear(v.center, {45, 3, 0});
            EXPECT_FLOAT_EQ(v.size.x, 10.0f);
        }
    EXPECT_EQ(finishes, 1);
}

TEST(TrackLayout, TheFallingZoneLiesUnderTheWholeTrackBelowItsLowestPoint) {
    LevelFile level = WithPiece(R"({"piece": "turn", "angle": 90, "radius": 30, "rise": -6})");
    level.fallDepth = 4.0f;
    const TrackLayout layout(level);
    const TrackLayout::Volume* zone = nullptr;
    for (const TrackLayout::Volume& v : layout.Volumes())
        if (v.tag == "Respawner") zone = &v;
    ASSERT_NE(zone, nullptr);
    const glm::vec3 low = zone->center - zone->size * 0.5f, high = zone->center + zone->size * 0.5f;
    EXPECT_NEAR(high.y, layout.Min().y - 4.0f, 1e-3f);
    EXPECT_NEAR(zone->size.y, TrackLayout::kFallZoneDepth, 1e-4f);
    for (const TrackLayout::Block& b : layout.Blocks()) {
        EXPECT_GT(b.center.x, low.x + TrackLayout::kFallMargin - 1.0f) << b.name;
        EXPECT_LT(b.center.x, high.x - TrackLayout::kFallMargin + 1.0f) << b.name;
        EXPECT_GT(b.center.z, low.z + TrackLayout::kFallMargin - 1.0f) << b.name;
        EXPECT_LT(b.center.z, high.z - TrackLayout::kFallMargin + 1.0f) << b.name;
        EXPECT_GT(b.center.y, high.y) << b.name;
    }
}

TEST(TrackLayout, ThingsStandOnTheirPieceAndTheRouteKeepsToEachPiecesLane) {
    const LevelFile level = WithPiece(R"({"piece": "turn", "angle": 90, "radius": 20, "lane": 2, "speed": 50,
        "hurdles": [{"at": 10, "offset": -3, "height": 0.5, "size": [2, 1, 0.5]}]})");
    const TrackLayout layout(level);
    ASSERT_EQ(layout.Things().size(), 1u);
    const TrackLayout::Placed& hurdle = layout.Things()[0];
    EXPECT_EQ(hurdle.kind, TrackLayout::Placed::Kind::Hurdle);
    // Its middle: on the road 10 m into the turn, 3 m left of the centreline, 1 m up.
    ExpectNear(hurdle.center, layout.At(1, 10.0f, -3.0f).position + glm::vec3(0, 1.0f, 0));
    // Every waypoint of the turn lies 2 m right of its centreline: inside this right turn,
    // 18 m from its centre.
    int onTurn = 0;
    for (const RoutePoint& p : layout.Route()) {
        if (p.speed != 50.0f) continue;
        ++onTurn;
        EXPECT_NEAR(glm::length(glm::vec2(p.position.x - 20.0f, p.position.z + 20.0f)), 18.0f, 1e-3f);
    }
    EXPECT_GE(onTurn, 3);
    ExpectNear(layout.Route().back().position, layout.PieceStarts().back().position);
}

TEST(TrackLayout, ABankedTurnLeansIntoTheCurveInItsMiddle) {
    const LevelFile level = WithPiece(R"({"piece": "turn", "angle": 90, "radius": 30, "bank": 20})");
    const TrackLayout layout(level);
    const float middle = glm::radians(90.0f) * 30.0f * 0.5f;
    // A right turn: the left (outer) edge stands higher than the right (inner) one.
    const float outer = layout.At(1, middle, -4.0f).position.y, inner = layout.At(1, middle, 4.0f).position.y;
    EXPECT_NEAR(outer - inner, 8.0f * std::sin(glm::radians(20.0f)), 1e-3f);
    // Flat where it begins and ends.
    EXPECT_NEAR(layout.At(1, 0.0f, -4.0f).position.y, layout.At(1, 0.0f, 4.0f).position.y, 1e-4f);
}

}  // namespace
}  // namespace rr
