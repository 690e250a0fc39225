#include "loading/LoadingManager.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "LoaderFixture.hpp"
#include "platform/core/Clock.hpp"
#include "profile/S_AllLevels.hpp"

namespace rr {
namespace {

using test::LoaderFixture;
using test::SceneProbe;

TEST(LoadingCounterTest, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float progress;
        const char* shown;
    };
    const Case cases[] = {{37.5f, "38 %"}, {36.5f, "36 %"}, {0.0f, "0 %"}, {0.5f, "0 %"},
                          {49.6f, "50 %"}, {100.0f, "100 %"}, {NAN, "0 %"}};
    for (const Case& c : cases) EXPECT_EQ(LoadingManager::CounterText(c.progress), c.shown) << c.progress;
}

class LoadingManagerTest : public LoaderFixture {};

TEST_F(LoadingManagerTest, StartUpOpensTheMainMenuAtOnceWithoutATimedWait) {
    EXPECT_LT(bootFrames, 30);  // a timed load would hold the loading screen for 300
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{LoadingManager::kMenuScene}));
    EXPECT_EQ(world->ActiveScene()->BuildIndex(), LoadingManager::kMenuScene);
    EXPECT_EQ(Builds(LoadingManager::kMenuScene), 1);
}

TEST_F(LoadingManagerTest, ATimedLoadStaysFiveSecondsAndItsCounterNeverGoesBack) {
    Time::SetTimeScale(0.0f);  // asked for from a paused level
    Loader().LoadScene(LoadingManager::kMenuScene, true, false, false);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    int shownFrames = 0;
    long last = -1;
    while (!LoadingSceneGone() || shownFrames == 0) {
        Frame();
        if (SceneObject* counter = world->SceneByBuildIndex(0) ? Find("loadingText") : nullptr) {
            ++shownFrames;
            const long value = std::stol(counter->GetComponent<rr::Text>()->text);
            EXPECT_GE(value, last) << "frame " << shownFrames;
            last = value;
        }
        ASSERT_LT(shownFrames, 600) << "the timed load never ended";
    }
    EXPECT_GE(shownFrames * kFrame, LoadingDetails::kDefaultLoadingTime);
    EXPECT_LE(shownFrames * kFrame, LoadingDetails::kDefaultLoadingTime + 0.25);
    EXPECT_GE(last, 50);
    EXPECT_EQ(LoadedScenes(), (std::vector<int>{1, 2}));
}

// The load share is only worked out while something is unfinished, so it may stop short of
// the 48.75 a timed load once waited for; the load must end all the same.
TEST_F(LoadingManagerTest, ATimedLoadEndsWhateverTheLastLoadShareWas) {
    Loader().LoadScene(LoadingManager::kMenuScene, true, false, false);
    EXPECT_GT(FramesUntilLoaded(), 0);
    EXPECT_LT(Loader().totalAsyncProgress, 48.75f);
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{LoadingManager::kMenuScene}));
}

TEST_F(LoadingManagerTest, AnUntimedLoadEndsAsSoonAsEveryOperationIsDone) {
    Loader().LoadScene(LoadingManager::kMenuScene, false, false, false);
    const int frames = FramesUntilLoaded();
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 15);
    EXPECT_EQ(Builds(LoadingManager::kMenuScene), 2);
}

TEST_F(LoadingManagerTest, GameplayBringsTheSelectedLevelAlongAndMakesGameplayActive) {
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(1);
    Loader().LoadScene(LoadingManager::kGameplayScene, false, false, false);
    ASSERT_GT(FramesUntilLoaded(), 0);
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{3, 6}));
    EXPECT_EQ(LoadedScenes(), (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(world->ActiveScene()->BuildIndex(), 3);
    ASSERT_NE(Loader().GetCurrentLevelScene(), nullptr);
    EXPECT_EQ(Loader().GetCurrentLevelScene()->BuildIndex(), 6);
}

TEST_F(LoadingManagerTest, ARestartUnloadsLevelThenGameplayAndLoadsTheLevelReadAnew) {
    Loader().LoadScene(LoadingManager::kGameplayScene, false, false, false);
    ASSERT_GT(FramesUntilLoaded(), 0);
    SceneProbe::events.clear();
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(1);
    Loader().LoadScene(LoadingManager::kGameplayScene, true, true, false);
    ASSERT_GT(FramesUntilLoaded(), 0);
    EXPECT_EQ(SceneProbe::events, (std::vector<std::string>{"unload 5", "unload 3", "load 3", "load 6"}));
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{3, 6}));
}

TEST_F(LoadingManagerTest, ALevelWithNoSceneStillEndsTheLoadOnTheGameplayScene) {
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(kLevelCount);  // one past the last
    Loader().LoadScene(LoadingManager::kGameplayScene, false, false, false);
    ASSERT_GT(FramesUntilLoaded(), 0);
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{3}));
    EXPECT_TRUE(Log::Contains("Scene with build index 7 is not in the build"));
    Loader().LoadScene(LoadingManager::kMenuScene, false, false, false);
    ASSERT_GT(FramesUntilLoaded(), 0);
    EXPECT_EQ(LoadedScenes(), (std::vector<int>{1, 2}));
}

TEST_F(LoadingManagerTest, ARequestWhileTheLoadingSceneIsInDoesNotLoadItAgain) {
    Loader().LoadScene(LoadingManager::kMenuScene, true, false, false);
    Seconds(1.0);
    ASSERT_TRUE(IsLoaded(LoadingManager::kLoadingScene));
    Loader().LoadScene(LoadingManager::kGameplayScene, false, false, false);
    Seconds(6.0);
    EXPECT_EQ(Builds(LoadingManager::kLoadingScene), 2);  // start-up's and the first request's
    EXPECT_TRUE(LoadingSceneGone());
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{3, 5}));
}

TEST_F(LoadingManagerTest, TheLoadingDetailReadsAbsentOnceTheLoadingSceneHasGone) {
    EXPECT_EQ(Loader().LoadingDetail.Get(), nullptr);
    Loader().LoadScene(LoadingManager::kMenuScene, false, false, false);
    Frames(4);
    EXPECT_NE(Loader().LoadingDetail.Get(), nullptr);
    ASSERT_GT(FramesUntilLoaded(), 0);
    EXPECT_EQ(Loader().LoadingDetail.Get(), nullptr);
}

}  // namespace
}  // namespace rr
