/*
 * Follows a player through the classic home by clicking its buttons: the top bar, the level list,
 * the garage, the back steps and the message dialog. After a step the tests compare the visible
 * panels with the home's record of the current and previous panel, since that record decides where
 * back leads. Others look at what outlives a step, such as the flags a level leaves in the
 * profile, the sounds played and the lines in the log.
 */
#include <gtest/gtest.h>

#include "menus/ClassicMenuFixture.hpp"
#include "classic_run/AllGameCarsInfo.hpp"
#include "menus/MainInfoPanel.hpp"

namespace rr {
namespace {

using test::ClassicMenuFixture;

class ClassicHomeTest : public ClassicMenuFixture {
protected:
    // From the home to the garage by the level list's first level.
    void PickALevel() {
        ASSERT_TRUE(Click("MainPlayButton"));
        ASSERT_TRUE(Click("LevelButton1"));
        ASSERT_TRUE(Shown("GarageCarSelectionPanel"));
    }
    void ExpectRecord(const std::string& current, const std::string& previous) {
        EXPECT_EQ(Current(), current);
        EXPECT_EQ(Previous(), previous);
    }
    bool AllTopBarButtonsTakePresses() {
        return Interactable("SettingBtn") && Interactable("RateUsBtn") && Interactable("StoreBtn");
    }
};

TEST_F(ClassicHomeTest, TheHomeOpensOnTheMainMenusPanelWithTheTopBarAndItsCash) {
    ExpectRecord("MainMenusPanel", "");
    EXPECT_TRUE(Shown("MainMenusPanel"));
    EXPECT_TRUE(Shown("TopBarPanel"));
    // The label groups thousands, so 2500 reads as "2,500".
    EXPECT_EQ(Text("cashButtonText"), "2,500");
    for (const char* hidden : {"LevelSelectPanel", "GarageCarSelectionPanel", "SettingsPanel", "RateUsPanel",
                               "StorePanel", "QuitPanel", "InfoPanel", "TutFinger"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(AllTopBarButtonsTakePresses());
    EXPECT_TRUE(Sound().MusicSource->IsPlaying());
    EXPECT_TRUE(Sound().MusicSource->loop);
    EXPECT_EQ(Sound().MusicSource->clip, Sound().GameMusic);
}

TEST_F(ClassicHomeTest, EachTopBarPanelGreysTheOtherTwoButtonsUntilItsBackStep) {
    struct Case {
        const char* button;
        const char* panel;
        const char* close;
    };
    // The first three cases close the panel by its own button, the last two by the shared back
    // button. They run in one home, so each case must leave the main panel and all three buttons
    // as it found them.
    for (const Case& c : {Case{"SettingBtn", "SettingsPanel", "ApplyButton"},
                          Case{"RateUsBtn", "RateUsPanel", "RateLaterButton"},
                          Case{"StoreBtn", "StorePanel", "StoreCloseButton"},
                          Case{"SettingBtn", "SettingsPanel", "BackButton"},
                          Case{"StoreBtn", "StorePanel", "BackButton"}}) {
        SCOPED_TRACE(std::string(c.button) + " closed by " + c.close);
        // Drops the sounds heard so far; the next call then returns only what this click played.
        Sounds();
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(Sounds(), std::vector<std::string>{"ButtonPress"});
        EXPECT_TRUE(Shown(c.panel));
        EXPECT_TRUE(Shown("MainMenusPanel"));
        ExpectRecord(c.panel, "MainMenusPanel");
        // The open panel's own button stays usable: with SettingsPanel open, SettingBtn takes
        // presses and RateUsBtn and StoreBtn do not.
        for (const char* other : {"SettingBtn", "RateUsBtn", "StoreBtn"})
            EXPECT_EQ(Interactable(other), std::string(other) == c.button) << other;

        ASSERT_TRUE(Click(c.close));
        EXPECT_FALSE(Shown(c.panel));
        EXPECT_TRUE(Shown("MainMenusPanel"));
        EXPECT_FALSE(Shown("QuitPanel"));
        EXPECT_TRUE(AllTopBarButtonsTakePresses());
        ExpectRecord("MainMenusPanel", "");
    }
}

TEST_F(ClassicHomeTest, BackStepsLeadFromTheLevelListHomeAndOnlyThenAskToQuit) {
    Sounds();
    ASSERT_TRUE(Click("MainPlayButton"));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"PlayAndStart"});
    EXPECT_TRUE(Shown("LevelSelectPanel"));
    EXPECT_FALSE(Shown("MainMenusPanel"));
    ExpectRecord("LevelSelectPanel", "MainMenusPanel");

    ASSERT_TRUE(Click("BackButton"));
    EXPECT_FALSE(Shown("LevelSelectPanel"));
    EXPECT_TRUE(Shown("MainMenusPanel"));
    EXPECT_FALSE(Shown("QuitPanel"));
    ExpectRecord("MainMenusPanel", "");

    // At the main panel there is nothing left to step back to, so this press shows the quit panel
    // over it.
    ASSERT_TRUE(Click("BackButton"));
    EXPECT_TRUE(Shown("QuitPanel"));
    EXPECT_TRUE(Shown("MainMenusPanel"));
    ASSERT_TRUE(Click("QuitNoButton"));
    EXPECT_FALSE(Shown("QuitPanel"));
}

TEST_F(ClassicHomeTest, FromTheGarageBackShowsTheLevelListThenTheMainMenusPanel) {
    PickALevel();
    ExpectRecord("GarageCarSelectionPanel", "LevelSelectPanel");
    ASSERT_TRUE(Click("BackButton"));
    EXPECT_FALSE(Shown("GarageCarSelectionPanel"));
    EXPECT_TRUE(Shown("LevelSelectPanel"));
    ExpectRecord("LevelSelectPanel", "MainMenusPanel");
    ASSERT_TRUE(Click("BackButton"));
    EXPECT_TRUE(Shown("MainMenusPanel"));
    EXPECT_FALSE(Shown("LevelSelectPanel"));
    EXPECT_FALSE(Shown("QuitPanel"));
}

TEST_F(ClassicHomeTest, ATopBarPanelOpenedOverTheGarageStepsBackToTheGarage) {
    PickALevel();
    ASSERT_TRUE(Click("SettingBtn"));
    ExpectRecord("SettingsPanel", "GarageCarSelectionPanel");
    // Its own button again while it is open changes nothing of where back leads.
    ASSERT_TRUE(Click("SettingBtn"));
    // Had the second press been recorded as a new step, the previous panel would now be
    // SettingsPanel itself, and closing it would not lead to the garage.
    ExpectRecord("SettingsPanel", "GarageCarSelectionPanel");
    ASSERT_TRUE(Click("ApplyButton"));
    EXPECT_TRUE(Shown("GarageCarSelectionPanel"));
    EXPECT_FALSE(Shown("MainMenusPanel"));
    ExpectRecord("GarageCarSelectionPanel", "LevelSelectPanel");
    EXPECT_TRUE(AllTopBarButtonsTakePresses());
}

TEST_F(ClassicHomeTest, AfterALevelThatAskedForMoreCarsTheHomeOpensOnTheGarageOnce) {
    // Stands in for a finished level: InitMainMenu reads these flags, opens the garage and clears
    // them.
    Profile().CheckMoresCars = true;
    Profile().CameFromGamePlay = true;
    Menu().InitMainMenu();
    EXPECT_TRUE(Shown("GarageCarSelectionPanel"));
    EXPECT_TRUE(Shown("TutFinger"));
    EXPECT_FALSE(Shown("MainMenusPanel"));
    EXPECT_FALSE(Profile().CheckMoresCars);
    EXPECT_FALSE(Profile().CameFromGamePlay);
    // The level list is recorded as previous although it was not shown, which is why the back
    // click below leads there and not to the main panel.
    ExpectRecord("GarageCarSelectionPanel", "LevelSelectPanel");
    EXPECT_TRUE(Log::Contains("RunCheckMore"));

    ASSERT_TRUE(Click("BackButton"));
    EXPECT_TRUE(Shown("LevelSelectPanel"));
    EXPECT_FALSE(Shown("QuitPanel"));

    // With the flags cleared, a second call must not open the garage again.
    Menu().InitMainMenu();
    EXPECT_TRUE(Shown("LevelSelectPanel"));
    EXPECT_FALSE(Shown("GarageCarSelectionPanel"));
}

TEST_F(ClassicHomeTest, TheProfileOutlivesTheHomeSoTheNextHomeSeesWhatALevelLeftInIt) {
    GameManager* profile = &Profile();
    profile->CheckMoresCars = true;
    world->LoadSceneAsync(kHome, LoadMode::Single);
    // Both conditions are needed, because MainMenuPanel::Instance may still be the old home's
    // while the load runs.
    ASSERT_GE(FramesUntil([&] { return !world->IsLoading() && MainMenuPanel::Instance; }), 0);
    Frame();
    EXPECT_EQ(GameManager::Instance, profile);
    EXPECT_TRUE(Shown("GarageCarSelectionPanel"));
    EXPECT_FALSE(profile->CheckMoresCars);
    EXPECT_EQ(Text("cashButtonText"), "2,500");
    // Reaches the new home's dialog through the static instance, which would fail if that still
    // pointed to the one of the old scene.
    MainInfoPanel::instance->ShowNotEnoughMoney();
    EXPECT_TRUE(Shown("InfoPanel"));
}

TEST_F(ClassicHomeTest, RatingOpensTheStorePageAndGivesTheOtherButtonsBack) {
    ASSERT_TRUE(Click("RateUsBtn"));
    ASSERT_TRUE(Click("RateNowButton"));
    EXPECT_FALSE(Shown("RateUsPanel"));
    EXPECT_TRUE(AllTopBarButtonsTakePresses());
    ExpectRecord("MainMenusPanel", "");
    EXPECT_TRUE(Log::Contains("market://details?id=example.ramprush.game"));
}

TEST_F(ClassicHomeTest, TheTopBarDoesNothingWithoutTheClassicMainMenu) {
    // The object "Menus" carries the classic main menu. The frame after Destroy lets the removal
    // take effect before Instance is checked.
    world->Destroy(*Find("Menus"));
    Frame();
    ASSERT_EQ(MainMenuPanel::Instance, nullptr);
    Sounds();
    for (const char* button : {"SettingBtn", "RateUsBtn", "StoreBtn"}) Click(button);
    EXPECT_TRUE(Sounds().empty());
    for (const char* panel : {"SettingsPanel", "RateUsPanel", "StorePanel"}) EXPECT_FALSE(Shown(panel)) << panel;
    EXPECT_TRUE(AllTopBarButtonsTakePresses());
}

TEST_F(ClassicHomeTest, ACarBoughtWithTooLittleCashSaysNotEnoughMoneyInTheDialogUntilItsOkButton) {
    // Too little for car 1, so BuyCar returns false and opens the dialog itself, with no button of
    // the garage involved.
    PreferenceStore::SetInt("cash", 100);
    EXPECT_FALSE(AllGameCarsInfo::Instance()->BuyCar(1, true));
    EXPECT_TRUE(Shown("InfoPanel"));
    EXPECT_EQ(Text("Heading"), "");
    EXPECT_EQ(Text("Paragraph"), "Not Enough Money");
    ASSERT_TRUE(Click("InfoCloseButton"));
    EXPECT_FALSE(Shown("InfoPanel"));
}

}  // namespace
}  // namespace rr
