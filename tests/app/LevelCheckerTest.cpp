// The level checker drives levels with the autopilot through the game's own flow. These
// tests drive small fixture levels in a copy of the game's data, and the shipped levels.
#include "app/LevelChecker.hpp"

#include "app/ClassicLevelDrive.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/core/Log.hpp"
#include "platform/sound/ClipBank.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

using test::TempFolder;

// The game's data with the levels replaced by the test's own.
class CheckerFixture : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override {
        Log::SetEcho(false);
        std::filesystem::copy(RAMPRUSH_SOURCE_ASSETS, folder.Path() / "assets", std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(folder.Path() / "assets" / "levels");
    }

    void AddLevel(int number, const std::string& json) {
        char name[32];
        std::snprintf(name, sizeof name, "assets/levels/level%02d.json", number);
        folder.Write(name, json);
    }

    // Every level on `threads` threads, verbose: the status, then all that was printed.
    std::string RunAll(int threads, bool classic = false) {
        LevelChecker checker({"", (folder.Path() / "assets").string(), 1.0 / 60.0, threads, classic});
        std::string error;
        EXPECT_TRUE(checker.Prepare(error)) << error;
        std::ostringstream out, err;
        const int status = checker.Run(std::nullopt, out, err, true);
        return std::to_string(status) + "\n" + out.str() + err.str();
    }

    LevelChecker Checker() {
        LevelChecker checker({"", (folder.Path() / "assets").string()});
        std::string error;
        EXPECT_TRUE(checker.Prepare(error)) << error;
        return checker;
    }
};

// A level of one straight road `length` m long (the car starts 8 m in) and the finish, with
// `middle` pieces between.
std::string Straight(int time, const std::string& middle = "", int length = 60) {
    return R"({"level": 1, "name": "Test", "time": )" + std::to_string(time) +
           R"(, "track": [{"piece": "road", "length": )" + std::to_string(length) + R"(, "speed": 60})" +
           (middle.empty() ? "" : ", " + middle) + R"(, {"piece": "finish", "speed": 40}]})";
}

struct DriveCase {
    const char* name;
    std::string level;
    bool passed;
    std::string lineStart;  // the line of the level
};

class CheckerDriveTest : public CheckerFixture, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(CheckerDriveTest, ReportsHowTheDriveEnded) {
    const DriveCase& c = GetParam();
    AddLevel(1, c.level);
    LevelChecker checker = Checker();
    ASSERT_EQ(checker.LevelCount(), 1);
    std::ostringstream out, err;
    const int status = checker.Run(std::nullopt, out, err);
    const std::string text = out.str();
    EXPECT_EQ(status, c.passed ? 0 : 1) << text << err.str();
    EXPECT_EQ(text.rfind(c.lineStart, 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, CheckerDriveTest,
    ::testing::Values(
        DriveCase{"Finishes", Straight(30), true, "level 1: finished in "},
        DriveCase{"FallsIntoAWideGap",
                  Straight(30, R"({"piece": "gap", "length": 60}, {"piece": "road", "length": 30})"), false,
                  "level 1: NOT finished: fell off the track at "},
        DriveCase{"HitsAHurdleAcrossTheRoad",
                  Straight(30, R"({"piece": "road", "length": 30, "hurdles": [{"at": 15, "size": [10, 1.2, 0.6]}]})"),
                  false, "level 1: NOT finished: hit a hurdle at "},
        DriveCase{"RunsOutOfTime", Straight(5, "", 400), false, "level 1: NOT finished: the time ran out"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckerFixture, FinishingWithLessThanATenthOfTheTimeLeftFails) {
    AddLevel(1, Straight(60, "", 200));
    const double seconds = Checker().Check(1).seconds;
    // Over 10 s, the next whole second is inside the time but leaves less than a tenth of it.
    ASSERT_GT(seconds, 10.0);
    AddLevel(1, Straight(static_cast<int>(seconds) + 1, "", 200));
    LevelChecker checker = Checker();
    std::ostringstream out, err;
    EXPECT_EQ(checker.Run(1, out, err), 1);
    EXPECT_EQ(out.str().rfind("level 1: finished in ", 0), 0u) << out.str();
    EXPECT_NE(err.str().find("less than 10 % of the time was left"), std::string::npos) << err.str();
}

TEST_F(CheckerFixture, AJumpIsALongFlightOverAGapAndVerboseSaysSo) {
    AddLevel(1, Straight(30, R"({"piece": "kicker", "length": 8, "height": 1.6, "speed": 75},
                                {"piece": "gap", "length": 12}, {"piece": "road", "length": 50, "speed": 60})"));
    AddLevel(2, R"({"level": 2, "name": "Flat", "time": 30,
                   "track": [{"piece": "road", "length": 60, "speed": 60,
                              "hurdles": [{"at": 40, "offset": -3, "size": [3, 1, 0.5], "move": {"by": [1, 0, 0]}}]},
                             {"piece": "finish", "speed": 40}]})");
    LevelChecker checker = Checker();
    const LevelChecker::Report jump = checker.CheckInDetail(1);
    ASSERT_TRUE(jump.result.Passed()) << jump.result.Line();
    EXPECT_EQ(jump.result.jumps, 1);
    ASSERT_EQ(jump.result.jumpSeconds.size(), 1u);
    EXPECT_GE(jump.result.jumpSeconds[0], LevelChecker::kJumpSeconds);
    EXPECT_EQ(jump.facts.gaps, 1);

    std::ostringstream out, err;
    EXPECT_EQ(checker.Run(2, out, err, /*verbose=*/true), 0) << err.str();
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("level 2: finished in ", 0), 0u) << text;
    EXPECT_NE(text.find("0 jumps over gaps"), std::string::npos) << text;
    EXPECT_NE(text.find("1 hurdles (1 moving)"), std::string::npos) << text;
    EXPECT_NE(text.find("no real jump"), std::string::npos) << text;
}

// Scenery stands beside the road: a prop on it fails the level, with the prop and the place named.
// Nobody hears a checked level: its sounds start (their names are reported) but none is
// synthesised.
TEST_F(CheckerFixture, ALevelRunHeadlessSynthesisesNoSound) {
    AddLevel(1, Straight(60));
    const size_t before = ClipBank::RenderCount();
    EXPECT_TRUE(Checker().Check(1).finished);
    EXPECT_EQ(ClipBank::RenderCount(), before);
}

TEST_F(CheckerFixture, APropStandingOnTheRoadFailsTheLevel) {
    AddLevel(1, Straight(30, R"({"piece": "road", "length": 30, "props": [{"at": 15, "offset": 2, "size": [1, 3, 1]}]})"));
    const std::string printed = RunAll(1);
    EXPECT_EQ(printed.rfind("1\nlevel 1: finished in ", 0), 0u) << printed;
    EXPECT_NE(printed.find("level 1: prop 1 (piece 1) stands on the road near (2, 2, -75)\n"), std::string::npos) << printed;
}

TEST_F(CheckerFixture, ALevelThatIsNotThereIsAUsageError) {
    AddLevel(1, Straight(30));
    LevelChecker checker = Checker();
    std::ostringstream out, err;
    EXPECT_EQ(checker.Run(2, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("there is no level 2 (the build has 1)"), std::string::npos) << err.str();
}

TEST_F(CheckerFixture, LevelsOnSeveralThreadsPrintWhatOneAfterAnotherPrints) {
    auto numbered = [](int n, std::string json) { return json.replace(json.find("1"), 1, std::to_string(n)); };
    AddLevel(1, Straight(30));
    AddLevel(2, numbered(2, Straight(8, "", 200)));
    AddLevel(3, numbered(3, Straight(30, R"({"piece": "kicker", "length": 8, "height": 1.6, "speed": 75},
                                {"piece": "gap", "length": 12}, {"piece": "road", "length": 50, "speed": 60})")));
    EXPECT_EQ(RunAll(3), RunAll(1));
}

// Two worlds, each on its own thread, drive a shipped level with jumps as one world alone does.
TEST(ShippedLevels, TwoWorldsOnTwoThreadsDriveALevelAsOneAlone) {
    Log::SetEcho(false);
    LevelChecker checker({"", std::string(RAMPRUSH_SOURCE_ASSETS)});
    std::string error;
    ASSERT_TRUE(checker.Prepare(error)) << error;
    constexpr int kLevel = 6;
    const LevelChecker::Result alone = checker.Check(kLevel);
    LevelChecker::Result a, b;
    std::thread first([&] { a = checker.Check(kLevel); });
    std::thread second([&] { b = checker.Check(kLevel); });
    first.join();
    second.join();
    for (const LevelChecker::Result* r : {&a, &b}) {
        EXPECT_EQ(r->Line(), alone.Line());
        EXPECT_EQ(r->physicsSteps, alone.physicsSteps);
        EXPECT_EQ(r->jumpSeconds, alone.jumpSeconds);
        ASSERT_EQ(r->flights.size(), alone.flights.size());
        for (size_t i = 0; i < r->flights.size(); ++i) EXPECT_EQ(r->flights[i].path, alone.flights[i].path);
    }
    EXPECT_TRUE(alone.finished) << alone.Line();
}

// What makes the shipped levels worth driving: every one finishes with time to spare and
// has real jumps and scenery; hurdles from the second on; and each is harder than the one before it
// (a larger share of its time needed, more in the way), with the longest leaps at the end.
TEST(ShippedLevels, FinishWithRealJumpsAndRiseInDifficulty) {
    Log::SetEcho(false);
    LevelChecker checker({"", std::string(RAMPRUSH_SOURCE_ASSETS)});
    std::string error;
    ASSERT_TRUE(checker.Prepare(error)) << error;
    ASSERT_GE(checker.LevelCount(), 12);
    std::vector<LevelChecker::Report> reports;
    for (int n = 1; n <= checker.LevelCount(); ++n) reports.push_back(checker.CheckInDetail(n));

    // A share can dip by a little between neighbours when the cars are retuned; the trend may not.
    constexpr double kShareSlack = 0.03;
    for (size_t i = 0; i < reports.size(); ++i) {
        const LevelChecker::Result& r = reports[i].result;
        const LevelChecker::Facts& f = reports[i].facts;
        SCOPED_TRACE(r.Line());
        EXPECT_TRUE(r.Passed());
        EXPECT_GE(r.jumps, 1) << reports[i].Detail();
        EXPECT_GE(f.props, 2) << "scenery beside the road";
        if (i == 0) continue;
        EXPECT_GE(f.hurdles, 1);
        const LevelChecker::Report& before = reports[i - 1];
        EXPECT_GE(r.ShareUsed(), before.result.ShareUsed() - kShareSlack);
        EXPECT_GE(f.Hazards(), before.facts.Hazards()) << reports[i].Detail();
        EXPECT_LE(f.narrowest, before.facts.narrowest);
    }
    const size_t last = reports.size() - 1;
    EXPECT_GE(reports[last].result.ShareUsed(), reports[0].result.ShareUsed() + 0.3);
    EXPECT_GT(reports[last].facts.Hazards(), reports[last - 1].facts.Hazards());
    for (size_t early = 0; early < 4; ++early)
        for (size_t late = last - 3; late <= last; ++late)
            EXPECT_GT(reports[late].facts.longestGap, reports[early].facts.longestGap)
                << "level " << late + 1 << " against level " << early + 1;
}

// The game's data with the classic levels replaced by the test's own.
class ClassicCheckerFixture : public CheckerFixture {
protected:
    void SetLevels(const std::vector<std::string>& levels) {
        nlohmann::json prefabs = nlohmann::json::array();
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::string file = "classic_levels/test" + std::to_string(i + 1) + ".json";
            folder.Write("assets/" + file, levels[i]);
            prefabs.push_back(file);
        }
        folder.Write("assets/resources/AllGameLevelsInfo.json",
                     nlohmann::json{{"type", "AllGameLevelsInfo"}, {"TotalLevelNumber", levels.size()}, {"LevelsPrefabs", prefabs}}
                         .dump());
    }
    LevelChecker ClassicChecker() {
        LevelChecker checker({"", (folder.Path() / "assets").string(), 1.0 / 60.0, 0, /*classic=*/true});
        std::string error;
        EXPECT_TRUE(checker.Prepare(error)) << error;
        return checker;
    }
};

// A classic level of a straight road and the finish, with `middle` pieces between; the
// autopilot is sent along `route` when one is given.
std::string ClassicStraight(const std::string& middle, const std::string& route = "") {
    return R"({"name": "Test", "track": [{"piece": "road", "length": 60, "speed": 60, "checkpoint": 30})" +
           (middle.empty() ? "" : ", " + middle) + R"(, {"piece": "finish", "speed": 40}])" +
           (route.empty() ? "" : R"(, "route": )" + route) + "}";
}

// Small classic levels, each played through the classic game's own flow (the privacy
// request, the home, the level loaded as the play button does, the intro), and how each
// drive ends.
struct ClassicEnding {
    std::string level;
    std::string lineStart;
};

const std::vector<ClassicEnding>& ClassicEndings() {
    static const std::vector<ClassicEnding> endings = {
        {ClassicStraight(R"({"piece": "road", "length": 40, "checkpoint": 20})"), "level 1: finished in "},
        // Under a gap the car lands in its pit at once, a few metres down.
        {ClassicStraight(R"({"piece": "kicker", "length": 8, "height": 1.6, "speed": 60}, {"piece": "gap", "length": 40},
                            {"piece": "road", "length": 30})"),
         "level 2: NOT finished: fell off the track at "},
        // The route leaves the road before the second checkpoint: the car falls off beside it.
        {ClassicStraight(R"({"piece": "road", "length": 60, "checkpoint": 40, "width": 10})",
                         R"([{"position": [0, 0, -45], "speed": 50}, {"position": [0, 0, -80], "speed": 50},
                             {"position": [9, 0, -95], "speed": 40}, {"position": [9, 0, -110], "speed": 40}])"),
         "level 3: NOT finished: fell off the track at "},
        {ClassicStraight(R"({"piece": "road", "length": 30, "hurdles": [{"at": 15, "size": [12, 1.2, 0.6]}]})"),
         "level 4: NOT finished: hit a hurdle at "},
        // A boosted ramp throws the car over the gate standing at the foot of a drop.
        {ClassicStraight(R"({"piece": "road", "length": 40, "speed": 115, "boost": true}, {"piece": "ramp", "length": 10, "height": 3.5},
                            {"piece": "gap", "length": 6, "rise": -6}, {"piece": "road", "length": 60, "checkpoint": 1})"),
         "level 5: NOT finished: missed checkpoint 2 (reached the finish at "},
    };
    return endings;
}

TEST_F(ClassicCheckerFixture, PlaysEachLevelThroughTheGameAndSaysHowItsDriveEnded) {
    std::vector<std::string> levels;
    for (const ClassicEnding& e : ClassicEndings()) levels.push_back(e.level);
    SetLevels(levels);
    LevelChecker checker = ClassicChecker();
    ASSERT_EQ(checker.LevelCount(), static_cast<int>(levels.size()));
    std::ostringstream out, err;
    EXPECT_EQ(checker.Run(std::nullopt, out, err), 1);
    std::istringstream lines(out.str());
    for (const ClassicEnding& e : ClassicEndings()) {
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line.rfind(e.lineStart, 0), 0u) << line;
    }
    const LevelChecker::Result finished = checker.Check(1);
    EXPECT_NE(finished.Line().find(" s of 210 s"), std::string::npos) << finished.Line();
    // Both gates, taken in order, the finish after them.
    ASSERT_EQ(finished.checkpointSeconds.size(), 2u);
    EXPECT_GT(finished.checkpointSeconds[0], 0.0);
    EXPECT_LT(finished.checkpointSeconds[0], finished.checkpointSeconds[1]);
    EXPECT_LT(finished.checkpointSeconds[1], finished.seconds);
}

TEST_F(ClassicCheckerFixture, APropStandingOnTheRoadFailsTheLevel) {
    SetLevels({ClassicStraight(R"({"piece": "road", "length": 40, "checkpoint": 20, "props": [{"at": 30, "offset": -4.6, "size": [1, 2, 1]}]})")});
    const std::string printed = RunAll(1, true);
    EXPECT_EQ(printed.rfind("1\nlevel 1: finished in ", 0), 0u) << printed;
    EXPECT_NE(printed.find("level 1: prop 1 (piece 1) stands on the road near "), std::string::npos) << printed;
}

// Every drive is a game of its own with the level templates of its own thread.
TEST_F(ClassicCheckerFixture, LevelsOnSeveralThreadsPrintWhatOneAfterAnotherPrints) {
    std::vector<std::string> levels;
    for (const ClassicEnding& e : ClassicEndings()) levels.push_back(e.level);
    SetLevels(levels);
    EXPECT_EQ(RunAll(4, /*classic=*/true), RunAll(1, /*classic=*/true));
}

TEST(CheckerLines, APlaceIsWrittenInWholeMetresWithoutANegativeZero) {
    EXPECT_EQ(LevelChecker::Place({-0.3f, 0.4f, -72.6f}), "(0, 0, -73)");
    EXPECT_EQ(LevelChecker::Place({-1.5f, -13.2f, 262.0f}), "(-2, -13, 262)");
}

// A finish counts only after checkpoints 1..N, taken in that order.
TEST(ClassicCheckpointRule, AFinishWithACheckpointLeftOutOrTakenOutOfOrderIsNotAFinish) {
    struct Case {
        std::vector<int> taken;  // checkpoint numbers entered before the finish
        int count;
        std::optional<std::string> fault;
    };
    for (const Case& c : {Case{{1, 2, 3}, 3, std::nullopt}, Case{{1, 1, 2}, 2, std::nullopt},
                          Case{{1, 3}, 3, "missed checkpoint 2"}, Case{{1, 2}, 3, "missed checkpoint 3"},
                          Case{{2, 1}, 2, "missed checkpoint 1"}, Case{{}, 0, std::nullopt}}) {
        std::vector<RunObserver::Entry> entries;
        for (int n : c.taken) entries.push_back({"checkpoint", "Checkpoint" + std::to_string(n), 1.0, {}});
        entries.push_back({"Finish", "FinishLine", 2.0, {}});
        entries.push_back({"checkpoint", "Checkpoint" + std::to_string(c.count), 3.0, {}});  // after the finish: too late
        EXPECT_EQ(ClassicLevelDrive::CheckpointFault(entries, c.count), c.fault) << c.taken.size() << " taken of " << c.count;
    }
}

TEST_F(ClassicCheckerFixture, ACatalogNamingALevelOfTheCurrentGameIsRefused) {
    SetLevels({Straight(30)});
    LevelChecker checker({"", (folder.Path() / "assets").string(), 1.0 / 60.0, 0, true});
    std::string error;
    EXPECT_FALSE(checker.Prepare(error));
    EXPECT_EQ(error.rfind("classic_levels/test1.json: level: ", 0), 0u) << error;
}

// What makes the shipped classic levels worth driving: each is a long run through every
// checkpoint in order to the finish with time to spare on the classic clock, with a
// checkpoint never far away, real jumps, scenery, hurdles from the second on and moving ones
// from the fifth; and each is harder than the one before it (more of the clock needed, more
// in the way, a road no wider), with the longest leaps at the end.
TEST(ShippedClassicLevels, FinishThroughEveryCheckpointWithRealJumpsAndRiseInDifficulty) {
    Log::SetEcho(false);
    LevelChecker checker({"", std::string(RAMPRUSH_SOURCE_ASSETS), 1.0 / 60.0, 0, /*classic=*/true});
    std::string error;
    ASSERT_TRUE(checker.Prepare(error)) << error;
    ASSERT_GE(checker.LevelCount(), 15);
    std::vector<LevelChecker::Report> reports;
    checker.CheckAll(1, checker.LevelCount(), 4, [&](const LevelChecker::Report& r) { reports.push_back(r); });

    constexpr double kLeastSeconds = 45.0;      // longer than a current level
    constexpr double kMostBetweenSaves = 45.0;  // s of driving a fall can cost at most
    constexpr double kShareSlack = 0.03;
    for (size_t i = 0; i < reports.size(); ++i) {
        const LevelChecker::Result& r = reports[i].result;
        const LevelChecker::Facts& f = reports[i].facts;
        SCOPED_TRACE(r.Line());
        ASSERT_TRUE(r.Passed()) << reports[i].Detail();
        EXPECT_GE(r.seconds, kLeastSeconds);
        EXPECT_GE(f.checkpoints, 3);
        EXPECT_LE(f.checkpoints, 6);
        ASSERT_EQ(static_cast<int>(r.checkpointSeconds.size()), f.checkpoints);
        double last = 0.0;
        for (double taken : r.checkpointSeconds) {
            EXPECT_LE(taken - last, kMostBetweenSaves);
            last = taken;
        }
        EXPECT_LE(r.seconds - last, kMostBetweenSaves);
        EXPECT_GE(r.jumps, 2) << reports[i].Detail();
        EXPECT_GE(f.props, 4) << "scenery beside the road";
        if (i >= 1) EXPECT_GE(f.hurdles, 1);
        if (i >= 4) EXPECT_GE(f.movingHurdles, 1);
        if (i == 0) continue;
        const LevelChecker::Report& before = reports[i - 1];
        EXPECT_GE(r.ShareUsed(), before.result.ShareUsed() - kShareSlack);
        EXPECT_GE(f.Hazards(), before.facts.Hazards()) << reports[i].Detail();
        EXPECT_LE(f.narrowest, before.facts.narrowest);
    }
    const size_t last = reports.size() - 1;
    EXPECT_GE(reports[last].result.ShareUsed(), reports[0].result.ShareUsed() + 0.25);
    for (size_t early = 0; early < 4; ++early)
        for (size_t late = last - 3; late <= last; ++late)
            EXPECT_GT(reports[late].facts.longestGap, reports[early].facts.longestGap)
                << "level " << late + 1 << " against level " << early + 1;
}

}  // namespace
}  // namespace rr
