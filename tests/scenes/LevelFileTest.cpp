// Level files as a designer writes them: what a good one holds, and the one line a bad one gets.
#include "scenes/LevelFile.hpp"

#include <gtest/gtest.h>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

using test::TempFolder;

// The smallest good level, with `extra` fields added at the top and `pieces` in place of
// its middle.
std::string Level(const std::string& extra = "", const std::string& pieces = R"({"piece": "road", "length": 30})",
                  int number = 1) {
    // The opening road is track[0], `pieces` begins at track[1] and the finish comes last, which
    // is why so many of the expected errors name track[1]. The text is joined as it stands:
    // `extra` must begin with a comma, and `pieces` must have no comma at either end.
    return R"({"level": )" + std::to_string(number) + R"(, "name": "Test", "time": 60)" + extra +
           R"(, "track": [{"piece": "road", "length": 40, "speed": 60}, )" + pieces +
           R"(, {"piece": "finish"}]})";
}

class LevelFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    void SetUp() override { AssetPaths::SetRoot(folder.Path()); }
    // TearDown runs before the members are destroyed, so the root leaves the folder while the
    // folder still exists.
    void TearDown() override { AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS); }

    void Write(const std::string& name, const std::string& json) { folder.Write("levels/" + name, json); }

    // The message of the error LoadAll throws, or "" when it reads everything.
    std::string LoadAllError() {
        // Only an AssetError becomes text. An exception of another type passes through and fails
        // the test.
        try {
            LevelFile::LoadAll();
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LevelFileTest, ReadsTheFiguresAndTheTrack) {
    Write("level01.json", Level(R"(, "reward": 2000, "width": 9)",
                                R"({"piece": "kicker", "length": 8, "height": 1.6, "speed": 75},
                                   {"piece": "gap", "length": 12},
                                   {"piece": "road", "length": 30, "lane": 2,
                                    "hurdles": [{"at": 10, "offset": -2, "size": [3, 1, 0.5], "move": {"by": [1, 0, 0], "period": 2}}]})"));
    const std::vector<LevelFile> levels = LevelFile::LoadAll();
    ASSERT_EQ(levels.size(), 1u);
    const LevelFile& level = levels[0];
    EXPECT_EQ(level.file, "levels/level01.json");
    EXPECT_EQ(level.time, 60);
    EXPECT_EQ(level.reward, 2000);
    // The opening road, the three pieces given above and the finish: the kicker is 1, the gap 2,
    // the road with the hurdle 3 and the finish 4.
    ASSERT_EQ(level.track.size(), 5u);
    EXPECT_EQ(level.track[1].kind, LevelFile::PieceKind::Kicker);
    // The autopilot keeps the last speed it was given; every piece takes the level's width.
    EXPECT_FLOAT_EQ(level.track[2].speed, 75.0f);
    // The opening road sets 60 and the kicker replaces it with 75. Nothing after the kicker names
    // a speed, so 75 still holds at the finish.
    EXPECT_FLOAT_EQ(level.track[4].speed, 75.0f);
    EXPECT_FLOAT_EQ(level.track[3].width, 9.0f);
    ASSERT_EQ(level.track[3].hurdles.size(), 1u);
    ASSERT_TRUE(level.track[3].hurdles[0].motion);
    EXPECT_FLOAT_EQ(level.track[3].hurdles[0].motion->period, 2.0f);
    // The file gives neither lives nor a gate, so this value and the next are what the reader
    // fills in.
    EXPECT_EQ(level.lives, 1);
    EXPECT_FLOAT_EQ(level.track[4].gate, 10.0f);
}

TEST_F(LevelFileTest, LevelsComeInNumberOrderWhateverTheFileNames) {
    Write("b.json", Level("", R"({"piece": "road", "length": 30})", 1));
    Write("a.json", Level("", R"({"piece": "road", "length": 30})", 2));
    const std::vector<LevelFile> levels = LevelFile::LoadAll();
    ASSERT_EQ(levels.size(), 2u);
    // By name a.json would come first, but it holds level 2, so this order can only come from the
    // numbers.
    EXPECT_EQ(levels[0].file, "levels/b.json");
    EXPECT_EQ(levels[1].file, "levels/a.json");
}

// One row of the tables below. The name becomes part of the test's name, so gtest needs it unique
// within its table and made of letters, digits or underscores. In the second table a name that
// begins with "Classic" also picks the loader. The error includes the file's name in the first
// table and leaves it out in the second.
struct BadLevel {
    const char* name;
    std::string json;
    std::string error;  // the whole line
};

// LevelFileTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class BadLevelFileTest : public LevelFileTest, public ::testing::WithParamInterface<BadLevel> {};

TEST_P(BadLevelFileTest, GetsOneLineNamingTheFileTheFieldAndTheProblem) {
    Write("level01.json", GetParam().json);
    EXPECT_EQ(LoadAllError(), GetParam().error);
}

// A std::string and not a literal, so that the rows can join their own text to it with +.
const std::string kFile = "levels/level01.json: ";

// The rows that use replace call Level() twice. Both calls give the same text, so the position
// found in one fits the other, and the first "60" is the time because the speed of 60 comes later.
// Columns count from 1: in NotJson the second of the two commas is character 25. Pieces count from
// 0, so the two gaps after the opening road are pieces 1 and 2. Rows about the first or last piece
// write the whole level out, since Level() supplies a good one at both ends.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLevelFileTest,
    ::testing::Values(
        BadLevel{"NotJson", R"({"level": 1, "time": 60,, })",
                 kFile + "line 1, column 25: syntax error while parsing object key - unexpected ','; expected string literal"},
        BadLevel{"NoTime", R"({"level": 1, "name": "Test", "track": []})", kFile + "time: missing"},
        BadLevel{"TimeIsText", Level().replace(Level().find("60"), 2, R"("sixty")"),
                 kFile + "time: expected an integer, got \"sixty\""},
        BadLevel{"TimeTooShort", Level().replace(Level().find("60"), 2, "2"), kFile + "time: 2 is out of range (5 to 3600)"},
        BadLevel{"MisspeltField", Level(R"(, "reword": 100)"), kFile + "reword: unknown field"},
        BadLevel{"UnknownPiece", Level("", R"({"piece": "loop", "length": 30})"),
                 kFile + "track[1].piece: unknown value \"loop\" (expected one of: road, ramp, kicker, gap, turn, finish)"},
        BadLevel{"OldColorKey", Level("", R"({"piece": "road", "length": 30, "colour": [1, 0, 0]})"),
                 kFile + "track[1].colour: unknown field"},
        BadLevel{"FieldOfAnotherPiece", Level("", R"({"piece": "gap", "length": 10, "height": 2})"),
                 kFile + "track[1].height: unknown field"},
        BadLevel{"RampTooSteep", Level("", R"({"piece": "ramp", "length": 4, "height": 4})"),
                 kFile + "track[1].height: ramps steeper than 35 degrees throw the car over"},
        BadLevel{"TurnTooTight", Level("", R"({"piece": "turn", "angle": 90, "radius": 5})"),
                 kFile + "track[1].radius: must leave 2 m inside the road's inner edge (at least 7)"},
        BadLevel{"HurdleBeyondItsPiece", Level("", R"({"piece": "road", "length": 30, "hurdles": [{"at": 45, "size": [2, 1, 1]}]})"),
                 kFile + "track[1].hurdles[0].at: 45 is out of range (0 to 30)"},
        BadLevel{"FlatHurdle", Level("", R"({"piece": "road", "length": 30, "hurdles": [{"at": 5, "size": [2, 0, 1]}]})"),
                 kFile + "track[1].hurdles[0].size: every side must be above 0 m"},
        BadLevel{"ColorOutOfRange", Level(R"(, "palette": {"road": [0.5, 2, 0.5]})"),
                 kFile + "palette.road: color parts must lie between 0 and 1"},
        BadLevel{"NoSpeedToStartWith", R"({"level": 1, "name": "T", "time": 60, "track": [{"piece": "road", "length": 40}, {"piece": "finish"}]})",
                 kFile + "track[0].speed: missing"},
        BadLevel{"StartsOnARamp", R"({"level": 1, "name": "T", "time": 60, "track": [{"piece": "ramp", "length": 10, "height": 2, "speed": 50}, {"piece": "finish"}]})",
                 kFile + "track: the first piece must be a road at least 16 m long (the car starts 8 m into it)"},
        BadLevel{"NoFinish", R"({"level": 1, "name": "T", "time": 60, "track": [{"piece": "road", "length": 40, "speed": 50}]})",
                 kFile + "track: the last piece must be a finish"},
        BadLevel{"TwoGapsInARow", Level("", R"({"piece": "gap", "length": 10}, {"piece": "gap", "length": 10}, {"piece": "road", "length": 20})"),
                 kFile + "track: pieces 1 and 2 are both gaps; join them"},
        BadLevel{"EmptyRoute", Level(R"(, "route": [])"), kFile + "route: a route needs at least one waypoint"},
        BadLevel{"MisspeltWaypointField", Level(R"(, "route": [{"position": [0, 0, -20], "sped": 50}])"),
                 kFile + "route[0].sped: unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFileTest, NumbersMustRunFromOneWithoutAGapOrARepeat) {
    Write("level01.json", Level());
    Write("level03.json", Level("", R"({"piece": "road", "length": 30})", 3));
    EXPECT_EQ(LoadAllError(), "levels/level03.json: level: 3 leaves a gap: there is no level 2");
    // Replaces the file written above, so LoadAll has to read it again. Number 3 after 1 was a
    // gap; a second 1 is a repeat, and that message names both files.
    Write("level03.json", Level("", R"({"piece": "road", "length": 30})", 1));
    EXPECT_EQ(LoadAllError(), "levels/level03.json: level: 1 is also the number of levels/level01.json");
}

// The smallest good classic level, with `extra` fields at the top and `pieces` in its middle.
std::string ClassicLevel(const std::string& extra = "",
                         const std::string& pieces = R"({"piece": "road", "length": 30, "checkpoint": 10})") {
    // There is no level number and no time here, because a classic file that has either is
    // refused. The default piece puts a checkpoint 10 m into track[1].
    return R"({"name": "Test")" + extra + R"(, "track": [{"piece": "road", "length": 40, "speed": 60}, )" + pieces +
           R"(, {"piece": "finish"}]})";
}

TEST_F(LevelFileTest, AClassicLevelHasCheckpointsAndNoFiguresOfItsOwn) {
    folder.Write("classic_levels/level01.json",
                 ClassicLevel("", R"({"piece": "road", "length": 30, "checkpoint": 12},
                                    {"piece": "turn", "angle": 90, "radius": 30, "checkpoint": 20},
                                    {"piece": "road", "length": 30})"));
    const LevelFile level = LevelFile::LoadClassic("classic_levels/level01.json");
    EXPECT_EQ(level.edition, LevelFile::Edition::Classic);
    EXPECT_EQ(level.file, "classic_levels/level01.json");
    // The file has no time, and the field stays at 0.
    EXPECT_EQ(level.time, 0);
    // These are places in the track, not distances. The opening road is piece 0 and has no
    // checkpoint, so the road and the turn after it give 1 and 2.
    EXPECT_EQ(level.CheckpointPieces(), (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(*level.track[1].checkpoint, 12.0f);
    // Piece 3 is the last road, which was written without a checkpoint, so the optional must be
    // empty and not 0, which would be a place on the piece.
    EXPECT_FALSE(level.track[3].checkpoint);
}

// A class of its own because gtest ties a table to the fixture's name: sharing BadLevelFileTest
// would run both tables through both tests.
class BadClassicLevelFileTest : public LevelFileTest, public ::testing::WithParamInterface<BadLevel> {};

// Each edition refuses the fields that belong to the other one, saying why.
TEST_P(BadClassicLevelFileTest, GetsOneLineNamingTheFileTheFieldAndTheProblem) {
    // The row's name decides the loader and, with it, the folder. LoadClassic is given the path of
    // one file, while LoadAll takes no path and finds its files under levels/.
    // CurrentWithACheckpoint is the one row here that goes to LoadAll.
    const bool classic = std::string(GetParam().name).starts_with("Classic");
    const std::string file = classic ? "classic_levels/level01.json" : "levels/level01.json";
    folder.Write(file, GetParam().json);
    std::string error;
    try {
        if (classic)
            LevelFile::LoadClassic(file);
        else
            LevelFile::LoadAll();
    } catch (const AssetError& e) {
        error = e.what();
    }
    // If the loader accepts the file, error is still empty and the comparison fails.
    EXPECT_EQ(error, file + ": " + GetParam().error);
}

// The distances show the two limits on a checkpoint: 31 is past the end of a 30 m road, and 5 on
// the first piece lies behind the car, which starts 8 m in. That last row writes its level out in
// full because ClassicLevel() supplies an opening road without a checkpoint. The slow-motion row
// follows its ramp with a gap and a road, so that cutScene is the field left to refuse.
INSTANTIATE_TEST_SUITE_P(
    Table, BadClassicLevelFileTest,
    ::testing::Values(
        BadLevel{"ClassicWithATime", ClassicLevel(R"(, "time": 60)"),
                 "time: a classic level has no time of its own: the classic run's clock is the same for every level"},
        BadLevel{"ClassicWithAReward", ClassicLevel(R"(, "reward": 1500)"),
                 "reward: a classic level has no reward of its own: completing one always pays the same"},
        BadLevel{"ClassicWithANumber", ClassicLevel(R"(, "level": 2)"),
                 "level: a classic level's number is its place in AllGameLevelsInfo's LevelsPrefabs"},
        BadLevel{"ClassicWithASlowMotionShot",
                 ClassicLevel("", R"({"piece": "ramp", "length": 10, "height": 2, "cutScene": true}, {"piece": "gap", "length": 10},
                                     {"piece": "road", "length": 20})"),
                 "track[1].cutScene: the classic game has no slow-motion shots"},
        BadLevel{"ClassicCheckpointOnARamp", ClassicLevel("", R"({"piece": "ramp", "length": 10, "height": 2, "checkpoint": 5})"),
                 "track[1].checkpoint: a checkpoint stands on a road or a turn"},
        BadLevel{"ClassicCheckpointBeyondItsPiece", ClassicLevel("", R"({"piece": "road", "length": 30, "checkpoint": 31})"),
                 "track[1].checkpoint: 31 is out of range (0 to 30)"},
        BadLevel{"ClassicCheckpointBehindTheStart",
                 R"({"name": "T", "track": [{"piece": "road", "length": 40, "speed": 60, "checkpoint": 5}, {"piece": "finish"}]})",
                 "track: piece 0's checkpoint stands behind the car's start (8 m into the piece)"},
        BadLevel{"CurrentWithACheckpoint", Level("", R"({"piece": "road", "length": 30, "checkpoint": 10})"),
                 "track[1].checkpoint: checkpoints belong to the classic game's levels (assets/classic_levels); a current "
                 "level is driven in one go"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
