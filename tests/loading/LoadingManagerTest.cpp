/*
 * Drives the scene loader through whole changes of screen and checks what is left: the loaded
 * scenes, the loader's stack, the active scene and the build counts. A request brings in the
 * loading scene, which stays for a fixed time or just until the work is done, then goes. Start-up
 * has already opened the main menu when a test body begins, so build counts include that first
 * load.
 */
#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"

#include <gtest/gtest.h>
#include "loading/LoadingDetails.hpp"
#include "platform/sound/AudioSource.hpp"
#include "audio/SoundManager.hpp"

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
    // Ties go to the even number, so 37.5 gives 38 but 36.5 gives 36 and 0.5 gives 0. NAN has to
    // read as 0 too.
    const Case cases[] = {{37.5f, "38 %"}, {36.5f, "36 %"}, {0.0f, "0 %"}, {0.5f, "0 %"},
                          {49.6f, "50 %"}, {100.0f, "100 %"}, {NAN, "0 %"}};
    for (const Case& c : cases) EXPECT_EQ(LoadingManager::CounterText(c.progress), c.shown) << c.progress;
}

class LoadingManagerTest : public LoaderFixture {};

TEST_F(LoadingManagerTest, StartUpOpensTheMainMenuAtOnceWithoutATimedWait) {
    EXPECT_LT(bootFrames, 30);  // a timed load would hold the loading screen for 300
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{BuildIndex::kMainMenu}));
    EXPECT_EQ(world->ActiveScene()->BuildIndex(), BuildIndex::kMainMenu);
    EXPECT_EQ(Builds(BuildIndex::kMainMenu), 1);
}

TEST_F(LoadingManagerTest, ATimedLoadStaysFiveSecondsAndItsCounterNeverGoesBack) {
    Time::SetTimeScale(0.0f);  // asked for from a paused level
    Loader().LoadScene(BuildIndex::kMainMenu, true, false, false);
    // Checked before any frame runs, so the request itself must restore the time scale.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    int shownFrames = 0;
    long last = -1;
    // The loading scene is not in yet on the first pass, so its absence ends the loop only after
    // it has been seen.
    while (!LoadingSceneGone() || shownFrames == 0) {
        Frame();
        if (SceneObject* counter = world->SceneByBuildIndex(BuildIndex::kLoading) ? Find("loadingText") : nullptr) {
            ++shownFrames;
            // std::stol stops at the first character that is not a digit, so "38 %" reads as 38.
            const long value = std::stol(counter->GetComponent<rr::Text>()->text);
            EXPECT_GE(value, last) << "frame " << shownFrames;
            last = value;
        }
        ASSERT_LT(shownFrames, 600) << "the timed load never ended";
    }
    EXPECT_GE(shownFrames * kFrame, LoadingDetails::kDefaultLoadingTime);
    EXPECT_LE(shownFrames * kFrame, LoadingDetails::kDefaultLoadingTime + 0.25);
    EXPECT_GE(last, 50);
    EXPECT_EQ(LoadedScenes(), (std::vector<int>{BuildIndex::kPersistent, BuildIndex::kMainMenu}));
}

TEST_F(LoadingManagerTest, AQuietBedOfMusicPlaysUnderTheLoadingScreenOnly) {
    Loader().LoadScene(BuildIndex::kMainMenu, true, false, false);
    Frames(30);
    SceneObject* bed = Find(LoadingDetails::kBedClip);
    ASSERT_NE(bed, nullptr);
    const AudioSource* source = bed->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_LT(source->Volume(), SoundManager::Instance->musicVolume * 0.5f);
    while (!LoadingSceneGone()) Frame();
    // The bed's object must go with the loading scene, not merely fall silent.
    EXPECT_EQ(Find(LoadingDetails::kBedClip), nullptr);
}

// The load share is only worked out while something is unfinished, so it may stop short of
// the 48.75 a timed load once waited for; the load must end all the same.
TEST_F(LoadingManagerTest, ATimedLoadEndsWhateverTheLastLoadShareWas) {
    Loader().LoadScene(BuildIndex::kMainMenu, true, false, false);
    EXPECT_GT(FramesUntilLoaded(), 0);
    EXPECT_LT(Loader().totalAsyncProgress, 48.75f);
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{BuildIndex::kMainMenu}));
}

TEST_F(LoadingManagerTest, AnUntimedLoadEndsAsSoonAsEveryOperationIsDone) {
    Loader().LoadScene(BuildIndex::kMainMenu, false, false, false);
    const int frames = FramesUntilLoaded();
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 15);
    // One build from start-up and one from this request: a menu that is already open is still
    // loaded anew.
    EXPECT_EQ(Builds(BuildIndex::kMainMenu), 2);
}

TEST_F(LoadingManagerTest, GameplayBringsTheSelectedLevelAlongAndMakesGameplayActive) {
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(1);
    Loader().LoadScene(BuildIndex::kGameplay, false, false, false);
    ASSERT_GT(FramesUntilLoaded(), 0);
    // The stack keeps load order, gameplay first and its level after it; the persistent scene is
    // loaded but is not on the stack.
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{BuildIndex::kGameplay, S_AllLevels::BuildIndexOfLevel(1)}));
    EXPECT_EQ(LoadedScenes(), (std::vector<int>{BuildIndex::kPersistent, BuildIndex::kGameplay, S_AllLevels::BuildIndexOfLevel(1)}));
    EXPECT_EQ(world->ActiveScene()->BuildIndex(), BuildIndex::kGameplay);
    ASSERT_NE(Loader().GetCurrentLevelScene(), nullptr);
    EXPECT_EQ(Loader().GetCurrentLevelScene()->BuildIndex(), S_AllLevels::BuildIndexOfLevel(1));
}

TEST_F(LoadingManagerTest, ARestartUnloadsLevelThenGameplayAndLoadsTheLevelReadAnew) {
    Loader().LoadScene(BuildIndex::kGameplay, false, false, false);
    ASSERT_GT(FramesUntilLoaded(), 0);
    SceneProbe::events.clear();
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(1);
    Loader().LoadScene(BuildIndex::kGameplay, true, true, false);
    ASSERT_GT(FramesUntilLoaded(), 0);
    // Gameplay is scene 3, and levels 0 and 1 are scenes 5 and 6. Unloading runs backwards through
    // the stack, level before gameplay, and the load then takes the newly chosen level 1, not the
    // one just left.
    EXPECT_EQ(SceneProbe::events, (std::vector<std::string>{"unload 5", "unload 3", "load 3", "load 6"}));
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{BuildIndex::kGameplay, S_AllLevels::BuildIndexOfLevel(1)}));
}

TEST_F(LoadingManagerTest, ALevelWithNoSceneStillEndsTheLoadOnTheGameplayScene) {
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(kLevelCount);  // one past the last
    Loader().LoadScene(BuildIndex::kGameplay, false, false, false);
    ASSERT_GT(FramesUntilLoaded(), 0);
    // Level number 2 maps to scene 7, which this build lacks, so it must not enter the stack; the
    // return to the menu below then unloads only what was really loaded.
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{BuildIndex::kGameplay}));
    EXPECT_TRUE(Log::Contains("Scene with build index 7 is not in the build"));
    Loader().LoadScene(BuildIndex::kMainMenu, false, false, false);
    ASSERT_GT(FramesUntilLoaded(), 0);
    EXPECT_EQ(LoadedScenes(), (std::vector<int>{BuildIndex::kPersistent, BuildIndex::kMainMenu}));
}

TEST_F(LoadingManagerTest, ARequestWhileTheLoadingSceneIsInDoesNotLoadItAgain) {
    Loader().LoadScene(BuildIndex::kMainMenu, true, false, false);
    Seconds(1.0);
    ASSERT_TRUE(IsLoaded(BuildIndex::kLoading));
    Loader().LoadScene(BuildIndex::kGameplay, false, false, false);
    // One of the first load's five seconds has passed, so four remain, and the last two are for
    // the untimed request that follows it.
    Seconds(6.0);
    EXPECT_EQ(Builds(BuildIndex::kLoading), 2);  // start-up's and the first request's
    EXPECT_TRUE(LoadingSceneGone());
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{BuildIndex::kGameplay, S_AllLevels::BuildIndexOfLevel(0)}));
}

TEST_F(LoadingManagerTest, TheLoadingDetailReadsAbsentOnceTheLoadingSceneHasGone) {
    EXPECT_EQ(Loader().LoadingDetail.Get(), nullptr);
    Loader().LoadScene(BuildIndex::kMainMenu, false, false, false);
    // A few frames bring the loading scene in without finishing the load, so the handle can be
    // seen set before it reads null again.
    Frames(4);
    EXPECT_NE(Loader().LoadingDetail.Get(), nullptr);
    ASSERT_GT(FramesUntilLoaded(), 0);
    EXPECT_EQ(Loader().LoadingDetail.Get(), nullptr);
}

}  // namespace
}  // namespace rr
