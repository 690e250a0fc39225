/*
 * Checks which offer a finished level puts in front of its completion panel, and that the
 * completion panel waits until the offer is dealt with. The first test asks InGamePanels directly,
 * for a table of levels on one loaded scene; the others drive into the finish trigger, let the
 * show run out and look at the panels or click their controls. Ownership, rating and the unlocked
 * levels are kept outside the level scene, so they carry over from one level to the next and must
 * be set before the offer is chosen.
 */
#include "level_run/InGamePanels.hpp"

#include <gtest/gtest.h>

#include "LevelRunFixture.hpp"
#include "loading/BuildIndex.hpp"
#include "menus/RateUsPanel.hpp"
#include "menus/TryNewCarPanel.hpp"
#include "platform/core/Application.hpp"

namespace rr {
namespace {

class InGamePanelsTest : public test::LevelRunFixture {
protected:
    void SetCarOneOwned(bool owned) {
        // Writes the stored ownership key directly instead of buying the car, so a row of the
        // table can also take the car away again.
        PreferenceStore::SetInt(S_AllCars::Instance()->CarOwnedKeys[1], owned ? 1 : 0);
    }
    // The name of the panel the selection put on screen, or "" for none.
    std::string PanelShownAfter(int level) {
        S_AllLevels::Instance()->SetPP_CurrentLevelNumber(level);
        InGamePanels& panels = *InGamePanels::Instance;
        const bool shown = panels.ShowInGamePanel();
        std::string name;
        for (size_t i = 0; i < panels.Obj().ChildCount(); ++i)
            if (!panels.Obj().Child(i)->IsDestroying()) name = panels.Obj().Child(i)->Name();
        EXPECT_EQ(shown, !name.empty());
        // The walk by index relies on a destroyed child staying in the list until a later frame.
        // The Frame below then clears the children out, so the next row starts with none.
        for (size_t i = 0; i < panels.Obj().ChildCount(); ++i) panels.GetWorld().Destroy(*panels.Obj().Child(i));
        Frame();
        return name;
    }
    // Finishes the level and runs the finishing show through.
    void FinishAndWatchTheShow() {
        // A failed ASSERT in a helper returns from the helper alone; the test that called it runs
        // on and fails at its next check.
        ASSERT_TRUE(Enter("Finish"));
        Seconds(7);
    }
};

struct PanelCase {
    int level;
    bool showAll;
    bool carOneOwned;
    bool rated;
    std::string panel;
};

TEST_F(InGamePanelsTest, ChoosesTheOfferByLevelOwnershipAndRating) {
    StartLevel(0);
    // Levels 2 and 9 make the car offer, 7 and 14 the rating request; owning car 1 or having rated
    // drops the matching one. With showAll off, level 2 still makes its offer while 7 and 9 make
    // none. One InGamePanels serves every row, so the loop sets all three conditions afresh each
    // time.
    const PanelCase cases[] = {
        {2, true, false, false, "TryNewCarPanel"},
        {9, true, false, false, "TryNewCarPanel"},
        {2, true, true, false, ""},
        {9, false, false, false, ""},
        {2, false, false, false, "TryNewCarPanel"},
        {7, true, false, false, "RateUsPanel"},
        {14, true, false, false, "RateUsPanel"},
        {7, true, false, true, ""},
        {7, false, false, false, ""},
        {16, true, false, false, ""},  // the offer is not made a third time
        {3, true, false, false, ""},
        {0, true, false, false, ""},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.showAll ? " all" : " first only") +
                     (c.carOneOwned ? " owned" : "") + (c.rated ? " rated" : ""));
        InGamePanels::Instance->ShowAllInGamePanels = c.showAll;
        SetCarOneOwned(c.carOneOwned);
        GameManager::Instance->SetGameRated(c.rated);
        EXPECT_EQ(PanelShownAfter(c.level), c.panel);
    }
}

TEST_F(InGamePanelsTest, TheTryNewCarOfferGivesCarOneAndIsMadeOnce) {
    S_AllLevels::Instance()->SetPP_UnlockedLevels(12);
    StartDriving(2);
    ASSERT_FALSE(S_AllCars::Instance()->IsCarBought(1));
    const int cash = Cash();
    FinishAndWatchTheShow();
    ASSERT_TRUE(Shown("TryNewCarPanel"));
    // The car is already owned while the panel is up, before any of its buttons is clicked.
    EXPECT_TRUE(S_AllCars::Instance()->IsCarBought(1));
    EXPECT_EQ(Cash(), cash + LevelData().LevelReward) << "the car is a gift";
    // This take also empties the list, so the openmissioncomplete found after the click must have
    // been fired by closing the offer.
    EXPECT_FALSE(Has(TakeTriggers(), "openmissioncomplete")) << "the completion panel waits";
    // Its close control opens the completion panel.
    ASSERT_TRUE(Click("CloseTryNewCarButton"));
    EXPECT_TRUE(Has(TakeTriggers(), "openmissioncomplete"));
    Frame();
    EXPECT_EQ(Find("TryNewCarPanel"), nullptr);

    // Seven levels later the car is owned: the completion panel comes straight away.
    StartDriving(9);
    FinishAndWatchTheShow();
    EXPECT_FALSE(Shown("TryNewCarPanel"));
    EXPECT_TRUE(Has(TakeTriggers(), "openmissioncomplete"));
}

TEST_F(InGamePanelsTest, TryingTheNewCarGoesToTheMenu) {
    S_AllLevels::Instance()->SetPP_UnlockedLevels(12);
    StartDriving(2);
    FinishAndWatchTheShow();
    ASSERT_TRUE(Click("TryCarButton"));
    EXPECT_TRUE(GameManager::Instance->TryNewCar);
    EXPECT_GE(FramesUntil([this] { return AtMainMenu() && !IsLoaded(BuildIndex::kGameplay); }, 60), 0);
}

TEST_F(InGamePanelsTest, WithTheGarageInvitationAlsoInFrontTheCompletionPanelWaitsForBoth) {
    S_AllLevels::Instance()->SetPP_UnlockedLevels(12);
    StartDriving(2);
    // The invitation is expected on the level numbered 2 from 0 with this field at 3, one above
    // that number. It has to be set before the finish, when the panels are chosen.
    Run().CheckMoreCarsLevel = 3;
    FinishAndWatchTheShow();
    ASSERT_TRUE(Shown("TryNewCarPanel"));
    ASSERT_TRUE(Shown("CheckMoreCarsPanels"));
    ASSERT_TRUE(Click("CloseCheckMoreCarsButton"));
    EXPECT_FALSE(Has(TakeTriggers(), "openmissioncomplete")) << "the new-car offer still stands in front";
    ASSERT_TRUE(Click("CloseTryNewCarButton"));
    EXPECT_TRUE(Has(TakeTriggers(), "openmissioncomplete"));
}

struct RateCase {
    int stars;
    bool rated;
};

TEST_F(InGamePanelsTest, TheRateUsRequestCountsFourOrFiveStarsAsARating) {
    S_AllLevels::Instance()->SetPP_UnlockedLevels(12);
    const RateCase cases[] = {{2, false}, {3, false}, {4, true}, {5, true}};
    for (const RateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        // The rating from the 4-star case would still be stored in the 5-star case, and a rated
        // game gets no request.
        GameManager::Instance->SetGameRated(false);
        StartDriving(7);
        FinishAndWatchTheShow();
        ASSERT_TRUE(Shown("RateUsPanel"));
        EXPECT_FALSE(Has(TakeTriggers(), "openmissioncomplete"));
        // Four of the five stars are lit to begin with, and there is no rate button yet.
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(Shown("filledStar" + std::to_string(i)), i <= 4) << i;
            EXPECT_EQ(Shown("unfilledStar" + std::to_string(i)), i > 4) << i;
        }
        EXPECT_FALSE(Shown("rateUsButton"));

        ASSERT_TRUE(Click("Star" + std::to_string(c.stars)));
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(Shown("filledStar" + std::to_string(i)), i <= c.stars) << i;
            EXPECT_EQ(Shown("unfilledStar" + std::to_string(i)), i > c.stars) << i;
        }
        EXPECT_TRUE(Shown("rateUsButton"));
        EXPECT_FALSE(Shown("fingerAnimation"));

        // Emptied for each case, so the count below covers this one click: one page opened for 4
        // or 5 stars, none for 2 or 3.
        Application::ClearOpenedUrls();
        ASSERT_TRUE(Click("rateUsButton"));
        EXPECT_EQ(GameManager::Instance->GameRated(), c.rated);
        EXPECT_EQ(Application::OpenedUrls().size(), c.rated ? 1u : 0u);
        EXPECT_TRUE(Has(TakeTriggers(), "openmissioncomplete"));
        Frame();
        EXPECT_EQ(Find("RateUsPanel"), nullptr);
    }
}

TEST_F(InGamePanelsTest, OnceRatedTheLaterRequestLevelShowsTheCompletionPanel) {
    S_AllLevels::Instance()->SetPP_UnlockedLevels(12);
    GameManager::Instance->SetGameRated(true);
    StartDriving(7);
    FinishAndWatchTheShow();
    EXPECT_EQ(Find("RateUsPanel"), nullptr);
    EXPECT_TRUE(Has(TakeTriggers(), "openmissioncomplete"));
}

}  // namespace
}  // namespace rr
