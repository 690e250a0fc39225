// What the mix hears the game doing, read off real runs of both editions: the menu, the
// loading screen, the count with the car held, driving, the pause, and the result.
#include "app/MixSnapshotReader.hpp"

#include <gtest/gtest.h>

#include <functional>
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

using S = MixSnapshot;

struct Heard {
    std::vector<S> snapshots;  // each change of what the mix hears, in order
    bool classic = false;
};

// Runs `script` on a fresh game of `build` and notes what the mix hears at every drawn frame.
Heard HearRun(std::function<BuildTable()> build, const std::string& script) {
    EngineState::Current().Reset();
    Heard heard;
    {
        GameSession session(SessionOptions{"ramprush", std::string(":memory:"), RAMPRUSH_SOURCE_ASSETS, build});
        std::string error;
        EXPECT_TRUE(session.Prepare(error)) << error;
        MixSnapshotReader reader;
        session.SetOnBoot([&](World& world) {
            world.SetDrawHook([&] {
                const S now = reader.Read(world);
                if (heard.snapshots.empty() || heard.snapshots.back() != now) heard.snapshots.push_back(now);
            });
        });
        std::istringstream lines(script);
        std::ostringstream out, err;
        ScenarioRunner runner(session, out, err);
        EXPECT_EQ(runner.Run(lines), 0) << err.str();
        session.GetWorld()->SetDrawHook({});
        heard.classic = reader.Classic();
    }
    EngineState::Current().Reset();
    return heard;
}

TEST(MixSnapshotReaderTest, ARunGoesFromTheMenuThroughLoadingTheCountDrivingAndThePauseToItsResult) {
    const Heard heard = HearRun(GameBuild,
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
    // The start-up loads the menu behind the loading screen too.
    EXPECT_EQ(heard.snapshots, (std::vector<S>{S::Menu, S::Loading, S::Menu, S::Loading, S::Countdown, S::Driving,
                                               S::Paused, S::Driving, S::Result}));
    EXPECT_FALSE(heard.classic);
}

// The classic car stays in the player's hands past the finish line: the result is the run's.
TEST(MixSnapshotReaderTest, AClassicRunIsKnownAsClassicAndEndsInItsResultPastTheFinish) {
    const Heard heard = HearRun(ClassicBuild,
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
    EXPECT_TRUE(heard.classic);
    EXPECT_EQ(heard.snapshots,
              (std::vector<S>{S::Menu, S::Loading, S::Menu, S::Loading, S::Countdown, S::Driving, S::Result}));
}

}  // namespace
}  // namespace rr
