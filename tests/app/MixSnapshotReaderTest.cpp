// What the mix hears the game doing, read off real runs of both editions: the menu, the
// loading screen, the count with the car held, driving, the pause, and the result.
#include "app/MixSnapshotReader.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <sstream>

#include "app/GameSession.hpp"
#include "app/ScenarioRunner.hpp"
#include "platform/core/EngineState.hpp"
#include "scenes/ClassicBuild.hpp"
#include "scenes/GameBuild.hpp"

namespace rr {
namespace {

TEST(MixSnapshotReaderTest, ARunGoesFromTheMenuThroughLoadingTheCountDrivingAndThePauseToItsResult) {
    EngineState::Current().Reset();
    GameSession session(SessionOptions{"ramprush", std::string(":memory:"), RAMPRUSH_SOURCE_ASSETS, GameBuild});
    std::string error;
    ASSERT_TRUE(session.Prepare(error)) << error;
    MixSnapshotReader reader;
    std::vector<MixSnapshot> seen;
    session.SetOnBoot([&](World& world) {
        world.SetDrawHook([&] {
            const MixSnapshot now = reader.Read(world);
            if (seen.empty() || seen.back() != now) seen.push_back(now);
        });
    });
    std::istringstream script(
        "until 20 scenes [1, 2]\n"
        "call LoadingManager.LoadScene 3 true false false\n"
        "until 30 car.kinematic false\n"
        "wait 1\n"
        "key Escape\n"
        "expect timeScale 0\n"
        "key Escape\n"
        "enter Finish\n"
        "until 10 objects.MissionCompletePanel.active true\n"
        "wait 1\n");
    std::ostringstream out, err;
    ScenarioRunner runner(session, out, err);
    ASSERT_EQ(runner.Run(script), 0) << err.str();
    session.GetWorld()->SetDrawHook({});
    using S = MixSnapshot;
    // The start-up loads the menu behind the loading screen too.
    EXPECT_EQ(seen, (std::vector<S>{S::Menu, S::Loading, S::Menu, S::Loading, S::Countdown, S::Driving, S::Paused,
                                    S::Driving, S::Result}));
    EngineState::Current().Reset();
}

// The classic car stays in the player's hands past the finish line: the result is the run's.
TEST(MixSnapshotReaderTest, AClassicRunIsKnownAsClassicAndEndsInItsResultPastTheFinish) {
    EngineState::Current().Reset();
    GameSession session(SessionOptions{"ramprush", std::string(":memory:"), RAMPRUSH_SOURCE_ASSETS, ClassicBuild});
    std::string error;
    ASSERT_TRUE(session.Prepare(error)) << error;
    MixSnapshotReader reader;
    std::vector<MixSnapshot> seen;
    session.SetOnBoot([&](World& world) {
        world.SetDrawHook([&] {
            const MixSnapshot now = reader.Read(world);
            if (seen.empty() || seen.back() != now) seen.push_back(now);
        });
    });
    std::istringstream script(
        "pref string PrivacyPolicy yes\n"
        "until 10 objects.LoadingsPanel.active false\n"
        "wait 1\n"
        "call LoadingPanel.ShowLoadingBeforeLevelStart\n"
        "until 2 ads.interstitial.showing true\n"
        "ads close\n"
        "until 20 objects.CountNumber3.active true\n"
        "until 10 objects.ControllerPanel.active true\n"
        "drive 1 0 0\n"
        "wait 1\n"
        "enter Finish\n"
        "until 10 objects.MissionCompletePanel.active true\n"
        "wait 1\n");
    std::ostringstream out, err;
    ScenarioRunner runner(session, out, err);
    ASSERT_EQ(runner.Run(script), 0) << err.str();
    session.GetWorld()->SetDrawHook({});
    EXPECT_TRUE(reader.Classic());
    using S = MixSnapshot;
    EXPECT_EQ(seen, (std::vector<S>{S::Menu, S::Loading, S::Menu, S::Loading, S::Countdown, S::Driving, S::Result}));
    EngineState::Current().Reset();
}

}  // namespace
}  // namespace rr
