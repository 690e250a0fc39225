/*
 * Checks the panel history of the menu: Push shows a panel and stores the one before it, Pop hides
 * the current panel and returns the one stored last. CurrentPanel() is kept apart from
 * BackObjectsStack, which holds only the panels that back leads to. The tests also follow two
 * things that change with the history, the back or quit icon and the height of the bottom left
 * corner. The last test goes through button clicks instead of calling Push and Pop.
 */
#include "menus/BackStack.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "menus/MenuFixture.hpp"

namespace rr {
namespace {

using test::MenuFixture;

class BackStackTest : public MenuFixture {
protected:
    std::vector<SceneObject*> MakePanels(int count) {
        std::vector<SceneObject*> panels;
        for (int i = 1; i <= count; ++i) panels.push_back(&MakePanel("Panel" + std::to_string(i)));
        return panels;
    }
};

TEST_F(BackStackTest, AtTheMainMenuTheHistoryIsEmptyAndTheBackButtonQuits) {
    EXPECT_EQ(History().CurrentPanel(), &MainPanel());
    EXPECT_EQ(History().DefaultPanel.Get(), &MainPanel());
    EXPECT_TRUE(History().BackObjectsStack.empty());
    EXPECT_TRUE(QuitIconShown());
}

TEST_F(BackStackTest, PushShowsThePanelAndPopComesBack) {
    SceneObject& levels = MakePanel("SomePanel");
    History().Push(levels);
    EXPECT_TRUE(levels.ActiveSelf());
    EXPECT_FALSE(MainPanel().ActiveSelf());
    EXPECT_TRUE(BackIconShown());
    EXPECT_EQ(History().Pop(), &MainPanel());
    EXPECT_FALSE(levels.ActiveSelf());
    EXPECT_TRUE(MainPanel().ActiveSelf());
    // Back at the default panel: the quit icon again, and the quit panel not yet.
    EXPECT_TRUE(QuitIconShown());
    EXPECT_FALSE(Shown("QuitPanel"));
}

TEST_F(BackStackTest, PushingTheCurrentPanelAgainOnlyShowsItAgain) {
    SceneObject& garage = MakePanel("GaragePanel2");
    History().Push(garage);
    // The panel and the back icon are hidden by hand so that the second push has something to
    // restore. The history stays at one entry, the main menu from the first push; a second entry
    // would make back lead from the garage to itself.
    garage.SetActive(false);
    Menu().BackImage->SetActive(false);
    History().Push(garage);
    EXPECT_TRUE(garage.ActiveSelf());
    EXPECT_TRUE(Menu().BackImage->ActiveSelf());
    EXPECT_EQ(History().BackObjectsStack.size(), 1u);
    EXPECT_EQ(History().CurrentPanel(), &garage);
}

TEST_F(BackStackTest, TheEleventhPushDropsTheOldestEntry) {
    const std::vector<SceneObject*> panels = MakePanels(11);
    // Each push here stores the panel it replaces: the first stores the main menu, the eleventh
    // Panel10. That would be eleven entries, so the main menu goes, and the front is panels[0]
    // (Panel1) and the back panels[9] (Panel10), with Panel11 current.
    for (SceneObject* panel : panels) History().Push(*panel);
    // Ten entries kept: the main menu fell out, Panel1 is the oldest.
    ASSERT_EQ(History().BackObjectsStack.size(), 10u);
    EXPECT_EQ(History().BackObjectsStack.front().Get(), panels[0]);
    EXPECT_EQ(History().BackObjectsStack.back().Get(), panels[9]);

    for (int i = 9; i >= 0; --i) EXPECT_EQ(History().Pop(), panels[i]) << "pop back to Panel" << i + 1;
    EXPECT_TRUE(panels[0]->ActiveSelf());
    EXPECT_FALSE(Shown("QuitPanel"));

    // One more: the history is empty, so the default panel shows with the quit panel over
    // it, while the record still names the panel that this pop hid.
    EXPECT_EQ(History().Pop(), &MainPanel());
    EXPECT_TRUE(MainPanel().ActiveSelf());
    EXPECT_FALSE(panels[0]->ActiveSelf());
    EXPECT_TRUE(Shown("QuitPanel"));
    EXPECT_EQ(History().CurrentPanel(), panels[0]);
    EXPECT_EQ(CornerY("StoreButton"), BottomLeftPanel::kLoweredY);
}

TEST_F(BackStackTest, OnlyAPanelNamedExactlyGaragePanelRaisesTheCorner) {
    struct Case {
        const char* name;
        float y;
    };
    for (const Case& c : {Case{"GaragePanel", BottomLeftPanel::kRaisedY}, Case{"garagePanel", BottomLeftPanel::kLoweredY},
                          Case{"GaragePanel ", BottomLeftPanel::kLoweredY}, Case{"Garage", BottomLeftPanel::kLoweredY}}) {
        History().DefaultPanelAndReset(MainPanel());
        // Passing true raises the corner. "GaragePanel" expects the raised height, so it starts
        // lowered, and the other names start raised; a push that left the corner alone would then
        // fail every case.
        BottomLeftPanel::Instance->MoveUpBottomLeftPanel(c.y == BottomLeftPanel::kLoweredY);  // the other height first
        History().Push(MakePanel(c.name));
        EXPECT_EQ(CornerY("StoreButton"), c.y) << c.name;
        EXPECT_EQ(CornerY("MoreGamesButton"), c.y) << c.name;
    }
}

TEST_F(BackStackTest, PoppingOntoTheGarageRaisesTheCornerAndOntoTheMainMenuLeavesIt) {
    SceneObject& garage = MakePanel("GaragePanel");
    SceneObject& other = MakePanel("Other");
    History().Push(garage);
    History().Push(other);
    EXPECT_EQ(CornerY("StoreButton"), BottomLeftPanel::kLoweredY);
    History().Pop();
    EXPECT_EQ(CornerY("StoreButton"), BottomLeftPanel::kRaisedY);
    EXPECT_TRUE(BackIconShown());
    History().Pop();  // to the main menu: the corner stays where it was
    EXPECT_EQ(CornerY("StoreButton"), BottomLeftPanel::kRaisedY);
    EXPECT_TRUE(QuitIconShown());
}

TEST_F(BackStackTest, TheBackButtonStepsBackThroughTheHistory) {
    ASSERT_TRUE(Click("SettingsButton"));
    EXPECT_TRUE(Shown("SettingsPanel"));
    ASSERT_TRUE(Click("PrivacyButton"));
    EXPECT_TRUE(Shown("PrivacyPolicyPanel"));
    ASSERT_TRUE(Click("BackButton"));
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
    ASSERT_TRUE(Click("BackButton"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("QuitPanel"));
    // Two back clicks have used up the two stored panels, settings and the main menu, so the third
    // finds an empty history and asks to quit.
    ASSERT_TRUE(Click("BackButton"));
    EXPECT_TRUE(Shown("QuitPanel"));
    ASSERT_TRUE(Click("QuitNoButton"));
    EXPECT_FALSE(Shown("QuitPanel"));
}

}  // namespace
}  // namespace rr
