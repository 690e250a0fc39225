// RESTART or PLAY pressed twice in the classic edition, before the first load is in, must
// start one run, as one press does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClassicRunFixture.hpp"
#include "platform/core/Operations.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/vehicle_kit/CarController.hpp"

namespace rr::test {
namespace {

// Frames between the two presses: the same frame, the next one, and the last frame before
// the gameplay scene is in.
class ClassicRepeatedLoadTest : public ClassicRunFixture, public ::testing::WithParamInterface<int> {
protected:
    int FramesBetween() const {
        const int lastFrameUnderWay = world->Build()[BuildIndex::Classic::kGameplay].loadFrames - 1;
        return GetParam() < 0 ? lastFrameUnderWay : GetParam();
    }
    void NoInterstitialReady() {
        Network().SetFillMode(SimulatedAds::FillMode::Never);
        AdsManager::Instance().interstitial.reset();
    }
    void PressTwice(const std::string& operation) {
        eventsBefore_ = Analytics::SessionEvents().size();
        ASSERT_EQ(Operations::Call(operation).message(), "");
        for (int i = 0; i < FramesBetween(); ++i) Frame();
        ASSERT_EQ(Operations::Call(operation).message(), "");
        Seconds(LoadingPanel::kCoverSeconds + 1.0);
        Network().CloseShowing();
    }
    int LevelStarts() const {
        const std::vector<std::string>& all = Analytics::SessionEvents();
        return static_cast<int>(std::count_if(all.begin() + static_cast<std::ptrdiff_t>(eventsBefore_), all.end(),
                                              [](const std::string& e) { return e.rfind("level_start", 0) == 0; }));
    }
    void ExpectOneRun() {
        EXPECT_EQ(LoadedScenes(), std::vector<int>{BuildIndex::Classic::kGameplay});
        EXPECT_EQ(world->FindComponents<GamePlayMasterControl>(true).size(), 1u);
        EXPECT_EQ(world->FindComponents<CarController>(true).size(), 1u);
        EXPECT_EQ(LevelStarts(), 1);
        EXPECT_FALSE(Shows("LoadingsPanel"));
    }
    size_t eventsBefore_ = 0;
};

TEST_P(ClassicRepeatedLoadTest, RestartPressedTwiceRestartsOnce) {
    StartDriving(1);
    NoInterstitialReady();
    PressTwice("GamePlayMasterControl.RestartGame");
    ExpectOneRun();
}

TEST_P(ClassicRepeatedLoadTest, PlayPressedTwiceInTheGarageStartsOneRun) {
    PressTwice("GarageSelectionPanel.Play");
    ExpectOneRun();
}

INSTANTIATE_TEST_SUITE_P(Timings, ClassicRepeatedLoadTest, ::testing::Values(0, 1, -1), [](const auto& info) {
    return info.param == 0 ? std::string("SameFrame") : info.param == 1 ? std::string("NextFrame") : std::string("AtCompletion");
});

class ClassicLoadOrderTest : public ClassicRunFixture {};

// Going home while a level is on its way is not lost: home loads once the level is in.
TEST_F(ClassicLoadOrderTest, ARequestForTheOtherSceneWaitsForTheFirstToBeIn) {
    Panel().ShowLoadingBeforeLevelStart();
    Frame();
    Panel().ShowLoadingBeforeReturnHome();
    ASSERT_GE(SecondsUntil([this] { return IsLoaded(BuildIndex::Classic::kGameplay); }), 0.0);
    ASSERT_GE(SecondsUntil([this] { return IsLoaded(BuildIndex::Classic::kHome); }), 0.0);
    Seconds(LoadingPanel::kCoverSeconds + 1.0);
    EXPECT_EQ(LoadedScenes(), std::vector<int>{BuildIndex::Classic::kHome});
    EXPECT_FALSE(Shows("LoadingsPanel"));
}

}  // namespace
}  // namespace rr::test
