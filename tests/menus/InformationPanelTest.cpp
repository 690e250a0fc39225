/*
 * Checks the message dialog, a scene of its own that is loaded on top of the menu.
 * InformationPanel holds the heading and paragraph, and a dialog takes them over when it starts,
 * so they must be set before Open. Loading and closing both take some frames, which the tests let
 * pass before they count or read dialogs.
 */
#include "loading/BuildIndex.hpp"
#include "menus/InformationPanel.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/GameFixture.hpp"

namespace rr {
namespace {

using test::GameFixture;

class InformationPanelTest : public GameFixture {
protected:

    InformationPanel& Panel() { return *InformationPanel::Instance; }
    // Counts instead of asking whether the scene is loaded, because the same build index can be
    // loaded several times at once.
    int DialogsOpen() const {
        const auto scenes = LoadedScenes();
        return static_cast<int>(std::count(scenes.begin(), scenes.end(), BuildIndex::kMessageDialog));
    }
    void OpenDialog(const std::string& heading, const std::string& paragraph) {
        Panel().Heading = heading;
        Panel().Paragraph = paragraph;
        Panel().Open();
        Frames(5);
    }
};

TEST_F(InformationPanelTest, ARefusedPurchaseShowsNotEnoughMoneyAndItsButtonClosesIt) {
    // A heading from an earlier message must not show up over this one, so NotEnoughMoney has to
    // clear it.
    Panel().Heading = "left over";
    Panel().NotEnoughMoney();
    Frames(5);
    ASSERT_EQ(DialogsOpen(), 1);
    EXPECT_EQ(Text("infoHeading"), "");
    EXPECT_EQ(Text("infoParagraph"), "Not Enough Money");
    EXPECT_TRUE(Click("CloseButton"));
    Frames(3);
    EXPECT_EQ(DialogsOpen(), 0);
    EXPECT_EQ(LoadedScenes(), (std::vector<int>{BuildIndex::kPersistent, BuildIndex::kMainMenu}));
}

TEST_F(InformationPanelTest, TheDialogOpensOnTopOfTheMenu) {
    OpenDialog("ERROR", "Level not Found");
    EXPECT_EQ(LoadedScenes(), (std::vector<int>{1, 2, BuildIndex::kMessageDialog}));
    EXPECT_EQ(Text("infoHeading"), "ERROR");
    EXPECT_EQ(Text("infoParagraph"), "Level not Found");
    // The dialog is added without becoming the active scene.
    EXPECT_EQ(world->ActiveScene()->BuildIndex(), BuildIndex::kMainMenu);
}

TEST_F(InformationPanelTest, TextsSetAfterTheDialogStartedWaitForTheNextOne) {
    OpenDialog("ERROR", "Level not Found");
    Panel().Paragraph = "Not Enough Money";
    Frames(2);
    EXPECT_EQ(Text("infoParagraph"), "Level not Found");
}

TEST_F(InformationPanelTest, TwoOpenDialogsCloseOneAtATime) {
    OpenDialog("", "first");
    OpenDialog("", "second");
    ASSERT_EQ(DialogsOpen(), 2);
    EXPECT_EQ(Text("infoParagraph"), "second");  // the dialog loaded last is on top
    // Both dialogs carry a button of this name. The press must close the upper one and leave the
    // lower one with its own text.
    EXPECT_TRUE(Click("CloseButton"));
    Frames(3);
    ASSERT_EQ(DialogsOpen(), 1);
    EXPECT_EQ(Text("infoParagraph"), "first");
    EXPECT_TRUE(Click("CloseButton"));
    Frames(3);
    EXPECT_EQ(DialogsOpen(), 0);
}

}  // namespace
}  // namespace rr
