// The classic level waits behind a full-screen ad too: the continue's hand-back sets the
// time scale going again, but the run only moves once the player has closed the ad.
#include <gtest/gtest.h>

#include "ClassicRunFixture.hpp"
#include "ads/AdsScenario.hpp"
#include "platform/core/Clock.hpp"
#include "platform/ui/Text.hpp"

namespace rr::test {
namespace {

class ClassicFullScreenAdHoldTest : public ClassicRunFixture {
protected:
    static bool Holding() { return AdsScenario::State()["holdingGame"].get<bool>(); }
    std::string Clock() const { return Find("LevelTimerText").GetComponent<rr::Text>()->text; }
};

TEST_F(ClassicFullScreenAdHoldTest, TheContinuedRunWaitsBehindTheAdUntilItIsClosed) {
    StartDriving(1);
    Seconds(1.1);
    ASSERT_TRUE(Enter("Respawner"));
    Seconds(2.2);  // the second life
    RewardedReady();
    ASSERT_TRUE(Enter("Respawner"));
    Seconds(0.5);
    ASSERT_TRUE(Shows("RespawnWatchAd"));
    Run().PlayRespawnerAd();
    ASSERT_EQ(Network().EarnShowing(), "");
    Seconds(0.1);
    ASSERT_FALSE(Shows("RespawnWatchAd")) << "the reward has been handed back";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Holding());
    Car().SetCanControl(true);
    LevelHandler::Instance->DriveWithAutopilot();
    const glm::vec3 place = Car().Obj().Position();
    const std::string clock = Clock();
    Seconds(3.0);
    EXPECT_LT(glm::length(Car().Obj().Position() - place), 0.01f) << "the car stays put behind the ad";
    EXPECT_EQ(Clock(), clock);

    ASSERT_EQ(Network().CloseShowing(), "");
    Seconds(2.1);
    EXPECT_FALSE(Holding());
    EXPECT_GT(glm::length(Car().Obj().Position() - place), 1.0f) << "the run goes on once the ad has gone";
    EXPECT_NE(Clock(), clock);
}

}  // namespace
}  // namespace rr::test
