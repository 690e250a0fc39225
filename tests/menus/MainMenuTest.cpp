/*
 * Drives the booted main menu through clicks and scene loads, and checks the panel history, the
 * level each start button selects, the menu track and the hooks other classes use to reach the
 * menu. Scene loads take a number of frames, so the tests wait with FramesUntil and treat a result
 * below zero as a failure before they look at the new state.
 */
#include "loading/BuildIndex.hpp"
#include "menus/MainMenu.hpp"

#include <gtest/gtest.h>

#include "audio/SoundManager.hpp"
#include "loading/LoadingManager.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/MoreGamesPanel.hpp"
#include "platform/core/Application.hpp"
#include "profile/S_AllLevels.hpp"

namespace rr {
namespace {

using test::MenuFixture;

class MainMenuTest : public MenuFixture {};

TEST_F(MainMenuTest, EveryInitResetsTheHistoryToTheMainMenu) {
    // Two pushed panels give the reset something to clear, and the back icon confirms that they
    // are in the history.
    History().Push(MakePanel("First"));
    History().Push(MakePanel("Second"));
    ASSERT_TRUE(BackIconShown());
    Menu().InitMainMenu();
    EXPECT_TRUE(History().BackObjectsStack.empty());
    EXPECT_EQ(History().CurrentPanel(), &MainPanel());
    EXPECT_EQ(History().DefaultPanel.Get(), &MainPanel());
    EXPECT_TRUE(QuitIconShown());
}

TEST_F(MainMenuTest, ComingBackToTheMenuOpensItOnTheMainPanel) {
    // Leaves the level list open, so the reload has to bring back the main panel and cannot pass
    // merely because it was already showing.
    ASSERT_TRUE(Click("LevelsButton"));
    LoadingManager::Instance->LoadScene(BuildIndex::kMainMenu, false, false, false);
    // The old menu is still loaded when the load is asked for, so its going is awaited first.
    // Without this the next wait could be met by the old menu.
    ASSERT_GE(FramesUntil([&] { return !IsLoaded(BuildIndex::kMainMenu); }), 0);
    ASSERT_GE(FramesUntil([&] { return AtMainMenu(); }), 0);
    Frames(2);
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("LevelsPanel"));
    EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
    EXPECT_TRUE(QuitIconShown());
    EXPECT_TRUE(History().BackObjectsStack.empty());
}

TEST_F(MainMenuTest, PlayAndTryNewCarStartTheirOwnLevelWhateverWasSelected) {
    struct Case {
        const char* button;
        int level;
    };
    // Levels count from 0 here. Neither 0 nor 3 is the 7 stored below, so a selection left as it
    // was would fail both cases.
    for (const Case& c : {Case{"Play", 0}, Case{"TryNewCarButton", 3}}) {
        // Each case needs a fresh menu, because the one before has left it for the gameplay scene.
        Boot();
        S_AllLevels::Instance()->SetPP_CurrentLevelNumber(7);
        ASSERT_TRUE(Click(c.button)) << c.button;
        EXPECT_EQ(S_AllLevels::Instance()->PP_CurrentLevelNumber(), c.level) << c.button;
        // A timed load with the rectangle banner, into the gameplay scene and that level's.
        EXPECT_TRUE(LoadingManager::Instance->sceneToLoadWithDelay);
        EXPECT_TRUE(LoadingManager::Instance->sceneToLoadShowRect);
        EXPECT_GE(FramesUntil([&] { return IsLoaded(BuildIndex::kGameplay) && IsLoaded(S_AllLevels::BuildIndexOfLevel(c.level)); }), 0)
            << c.button;
        EXPECT_FALSE(IsLoaded(BuildIndex::kMainMenu));
    }
}

TEST_F(MainMenuTest, TheMenuIsPresentForTheSoundManagerOnlyWhileItLives) {
    // Checks that the hook is set before it is called. After the menu has gone the hook can still
    // be called and answers false.
    ASSERT_TRUE(SoundManager::MainMenuPresent);
    EXPECT_TRUE(SoundManager::MainMenuPresent());
    ASSERT_TRUE(Click("Play"));
    ASSERT_GE(FramesUntil([&] { return !IsLoaded(BuildIndex::kMainMenu); }), 0);
    Frame();
    EXPECT_FALSE(SoundManager::MainMenuPresent());
}

TEST_F(MainMenuTest, TheMenuTrackRisesOnceTheLoadingScreenHasGone) {
    Frames(2);
    AudioSource& music = *SoundManager::Instance->MusicSource;
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.clip, S_AllAudioClips::Instance()->MusicAudioClips[0]);
    // The volume is sampled early and compared two seconds later, so the test asks only for a rise
    // and fixes neither the length of the fade nor its final level.
    const float early = music.Volume();
    Seconds(2);
    EXPECT_GT(music.Volume(), early);
}

TEST_F(MainMenuTest, TheMoreGamesPanelGoesThroughTheHistoryOnlyInTheMenu) {
    ASSERT_TRUE(Click("MoreGamesButton"));
    EXPECT_TRUE(Shown("MoreGamesPanel"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    EXPECT_TRUE(BackIconShown());
    ASSERT_TRUE(Click("CloseMoreGamesButton"));
    EXPECT_FALSE(Shown("MoreGamesPanel"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_TRUE(QuitIconShown());

    ASSERT_TRUE(Click("Play"));
    ASSERT_GE(FramesUntil([&] { return !IsLoaded(BuildIndex::kMainMenu); }), 0);
    Frame();
    // Unlike the sound manager's hook, these two are empty once the menu has gone, so whoever uses
    // them must test them before a call.
    EXPECT_FALSE(MoreGamesPanel::OpenInMenu);
    EXPECT_FALSE(MoreGamesPanel::CloseInMenu);
}

TEST_F(MainMenuTest, TheQuitPanelsYesLeavesTheGame) {
    // The request outlives a single test, so it is cleared before the click, to count only this
    // one, and again at the end, to keep it from later tests.
    Application::ResetQuit();
    // Nothing lies below the main panel in the history, so the back button opens the quit panel
    // here.
    ASSERT_TRUE(Click("BackButton"));
    ASSERT_TRUE(Shown("QuitPanel"));
    ASSERT_TRUE(Click("QuitYesButton"));
    EXPECT_TRUE(Application::QuitRequested());
    Application::ResetQuit();
}

}  // namespace
}  // namespace rr
