// A second change of screen asked for while one is under way (a double click on PLAY, RESTART
// pressed twice with no interstitial ready) must leave the game as one request would.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "LevelRunFixture.hpp"
#include "menus/MainMenu.hpp"
#include "platform/core/Operations.hpp"

namespace rr::test {
namespace {

class RepeatedLoadRequestTest : public LevelRunFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void NoInterstitialReady() {
        Network().SetFillMode(SimulatedAds::FillMode::Never);
        AdsManager::Instance().interstitial.reset();
    }
    // Runs frames up to the moment named by the test's parameter.
    void WaitUntilTheSecondPress() {
        const std::string when = GetParam();
        if (when == "same frame") return;
        if (when == "next frame") return Frame();
        if (when == "mid-load") {
            ASSERT_GE(FramesUntil([this] { return IsLoaded(BuildIndex::kLoading); }, kRunFrameLimit), 0);
            return Seconds(1.0);
        }
        // The rectangle banner goes in the frame the loading scene starts to go.
        ASSERT_EQ(when, "at completion");
        ASSERT_GE(FramesUntil([this] { return IsLoaded(BuildIndex::kLoading) && RectangleShown(); }, kRunFrameLimit), 0);
        ASSERT_GE(FramesUntil([this] { return !RectangleShown(); }, kRunFrameLimit), 0);
        ASSERT_TRUE(IsLoaded(BuildIndex::kLoading)) << "the loading scene is still on its way out";
    }
    // Until the loader is idle, then a second more for anything late.
    void Settle() {
        ASSERT_GE(FramesUntil([] { return !LoadingManager::Instance->RequestUnderWay(); }, kRunFrameLimit), 0)
            << "the requests never ended";
        Seconds(1.0);
    }
    int LevelStarts() const {
        const std::vector<std::string> events = Events();
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [](const std::string& e) { return e.rfind("level_start", 0) == 0; }));
    }
    // One gameplay scene with its level, the loading scene gone, and the loader's stack
    // exactly what is loaded besides the persistent scene.
    void ExpectOneRunOfLevel(int n) {
        std::map<int, int> copies;
        for (int index : LoadedScenes()) ++copies[index];
        const int levelScene = S_AllLevels::BuildIndexOfLevel(n);
        EXPECT_EQ(copies, (std::map<int, int>{{BuildIndex::kPersistent, 1}, {BuildIndex::kGameplay, 1}, {levelScene, 1}}));
        EXPECT_EQ(LoadingManager::Instance->LoadedLevelIndexStack, (std::vector<int>{BuildIndex::kGameplay, levelScene}));
        EXPECT_EQ(world->FindComponents<Gameplay>(true).size(), 1u);
        EXPECT_EQ(world->FindComponents<StuntCar>(true).size(), 1u);
        EXPECT_EQ(LevelStarts(), 1);
    }
};

TEST_P(RepeatedLoadRequestTest, ADoubleClickOnPlayStartsOneRun) {
    Seconds(3.0);  // the rectangle banner's view is made two seconds into the run
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(1);
    ASSERT_EQ(Operations::Call("MainMenu.PlayLevel").message(), "");
    WaitUntilTheSecondPress();
    // Once the menu has gone, the same request from another PLAY (the garage's, say).
    if (MainMenu::Instance)
        ASSERT_EQ(Operations::Call("MainMenu.PlayLevel").message(), "");
    else
        LoadLevelScene();
    Settle();
    ExpectOneRunOfLevel(0);
}

TEST_P(RepeatedLoadRequestTest, RestartPressedTwiceWithNoInterstitialRestartsOnce) {
    StartDriving(1);
    NoInterstitialReady();
    eventsBefore = Analytics::SessionEvents().size();
    ASSERT_EQ(Operations::Call("Gameplay.Restart").message(), "");
    WaitUntilTheSecondPress();
    ASSERT_EQ(Operations::Call("Gameplay.Restart").message(), "");
    Settle();
    ExpectOneRunOfLevel(1);
}

TEST_P(RepeatedLoadRequestTest, NextMissionPressedTwiceMovesOnOneLevel) {
    S_AllLevels::Instance()->SetPP_UnlockedLevels(4);
    StartDriving(0);
    NoInterstitialReady();
    eventsBefore = Analytics::SessionEvents().size();
    ASSERT_EQ(Operations::Call("Gameplay.NextMission").message(), "");
    WaitUntilTheSecondPress();
    ASSERT_EQ(Operations::Call("Gameplay.NextMission").message(), "");
    Settle();
    EXPECT_EQ(S_AllLevels::Instance()->PP_CurrentLevelNumber(), 1);
    ExpectOneRunOfLevel(1);
}

INSTANTIATE_TEST_SUITE_P(Timings, RepeatedLoadRequestTest,
                         ::testing::Values("same frame", "next frame", "mid-load", "at completion"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

class LoadRequestOrderTest : public LevelRunFixture {};

// A request for another screen while one is under way is not lost: it runs once the first
// is over.
TEST_F(LoadRequestOrderTest, ARequestForAnotherScreenWaitsItsTurn) {
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(0);
    LoadLevelScene();
    Seconds(1.0);
    LoadingManager::Instance->LoadScene(BuildIndex::kMainMenu, false, false, false);
    ASSERT_GE(FramesUntil([this] { return IsLoaded(BuildIndex::kGameplay); }, kRunFrameLimit), 0)
        << "the first request must still complete";
    ASSERT_GE(FramesUntil([this] { return AtMainMenu() && !LoadingManager::Instance->RequestUnderWay(); }, kRunFrameLimit), 0);
    EXPECT_EQ(LoadedScenes(), (std::vector<int>{BuildIndex::kPersistent, BuildIndex::kMainMenu}));
    EXPECT_EQ(LoadingManager::Instance->LoadedLevelIndexStack, std::vector<int>{BuildIndex::kMainMenu});
}

}  // namespace
}  // namespace rr::test
