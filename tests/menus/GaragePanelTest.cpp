/*
 * Drives the main menu's garage through its named operations and checks the model on display, the
 * buttons, the sparks, the cash and the stored selection. Two car indices matter throughout:
 * currentCar is the car being browsed, while PP_CurrentCar is the stored selection, which browsing
 * moves only onto owned cars. Tests that write a selection straight to the store call RefreshMenu
 * so that the garage takes it up. A new model appears a tenth of a second after a press, hence the
 * waits before many model checks.
 */
#include "loading/BuildIndex.hpp"
#include "menus/GaragePanel.hpp"

#include <gtest/gtest.h>

#include "menus/BackStack.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/CarBuyButton.hpp"
#include "menus/GarageFixture.hpp"
#include "menus/InformationPanel.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace rr {
namespace {

using test::GarageFixture;

class GaragePanelTest : public GarageFixture {
protected:
    // Turns the panel on directly, without the panel history. Tests that leave through
    // MainMenu.GoBack open the garage with GaragePanel.OpenPanel instead, which pushes it there.
    void ShowGarage() { Garage().Panel()->SetActive(true); }
    float Fill(const std::string& bar) { return Find(bar)->GetComponent<Image>()->FillAmount(); }
};

TEST_F(GaragePanelTest, AFreshGarageOwnsTheStarterCarAndShowsIt) {
    EXPECT_TRUE(Cars().IsCarBought(0));
    EXPECT_EQ(Garage().currentCar, 0);
    EXPECT_EQ(ModelsShown(), std::vector<int>{0});
    ShowGarage();
    EXPECT_TRUE(Shown("PlayCar"));
    EXPECT_FALSE(Shown("BuyCarButton"));
    EXPECT_FALSE(Shown("PreviousButton"));
    EXPECT_TRUE(Shown("NextButton"));
    const S_CarDescription& rookie = Cars().carDescriptions[0];
    EXPECT_EQ(Text("CarsName"), rookie.CarName);
    EXPECT_FLOAT_EQ(Fill("SpeedFilledImage"), rookie.Speed);
    EXPECT_FLOAT_EQ(Fill("HandlingFilledImage"), rookie.Handling);
    EXPECT_FLOAT_EQ(Fill("BrakeFilledImage"), rookie.Brake);
    EXPECT_FLOAT_EQ(Fill("GripFilledImage"), rookie.Grip);
}

// The panel history raises the corner buttons above the garage's own controls by the
// panel's name, so the garage panel must be named exactly "GaragePanel".
TEST_F(GaragePanelTest, OpeningTheGaragePushesItAndRaisesTheCornerByItsName) {
    ASSERT_EQ(Garage().Panel()->Name(), "GaragePanel");
    // The store button is hidden while the garage is open, but its position still tells the height
    // of the corner.
    auto cornerY = [] {
        return BottomLeftPanel::Instance->StoreButton.Get()->GetComponent<RectTransform>()->anchoredPosition.y;
    };
    Call("GaragePanel.OpenPanel");
    EXPECT_EQ(BackStack::Instance->CurrentPanel(), Garage().Panel());
    EXPECT_TRUE(Garage().Panel()->ActiveSelf());
    EXPECT_TRUE(MainMenu::Instance->BackButton.Get()->ActiveSelf());
    EXPECT_FALSE(BottomLeftPanel::Instance->StoreButton.Get()->ActiveSelf());
    EXPECT_FLOAT_EQ(cornerY(), BottomLeftPanel::kRaisedY);
    Call("MainMenu.GoBack");
    // Opening the same panel under another name is the counter-check: the corner now goes to its
    // lowered height, so the match is by name and not by object.
    Garage().Panel()->SetName("Garage");
    Call("GaragePanel.OpenPanel");
    EXPECT_FLOAT_EQ(cornerY(), BottomLeftPanel::kLoweredY);
}

// Car 1 is not owned, so the stored selection is still 0. The reopened garage must come back to
// the car last browsed to, not to the selection.
TEST_F(GaragePanelTest, TheGarageKeepsItsCarBetweenOpenings) {
    Call("GaragePanel.OpenPanel");
    Call("GaragePanel.NextCar");
    Call("MainMenu.GoBack");
    Call("GaragePanel.OpenPanel");
    Seconds(0.2);
    EXPECT_EQ(Garage().currentCar, 1);
    EXPECT_EQ(ModelsShown(), std::vector<int>{1});
}

TEST_F(GaragePanelTest, TheGarageOpensOnTheStoredSelection) {
    Own(2);
    Cars().SetPP_CurrentCar(2);
    RefreshMenu();
    EXPECT_EQ(Garage().currentCar, 2);
    EXPECT_EQ(ModelsShown(), std::vector<int>{2});
    ShowGarage();
    EXPECT_TRUE(Shown("PlayCar"));
    EXPECT_TRUE(Shown("PreviousButton"));
    EXPECT_TRUE(Shown("NextButton"));
    EXPECT_EQ(Text("CarsName"), Cars().carDescriptions[2].CarName);
}

TEST_F(GaragePanelTest, AStoredSelectionThatIsNoOwnedCarFallsBackToTheStarterCar) {
    // Car 3 exists but is not owned, 99 lies past the list and -1 below it. The fallback must also
    // be written to the store, not just shown.
    for (int stored : {3, 99, -1}) {
        Cars().SetPP_CurrentCar(stored);
        RefreshMenu();
        EXPECT_EQ(Garage().currentCar, 0) << stored;
        EXPECT_EQ(Cars().PP_CurrentCar(), 0) << stored;
        EXPECT_EQ(ModelsShown(), std::vector<int>{0}) << stored;
    }
}

TEST_F(GaragePanelTest, BrowsingOntoAnUnownedCarOffersItAndKeepsTheSelection) {
    ShowGarage();
    Call("GaragePanel.NextCar");
    Seconds(0.2);
    EXPECT_EQ(ModelsShown(), std::vector<int>{1});
    EXPECT_TRUE(Shown("BuyCarButton"));
    EXPECT_FALSE(Shown("PlayCar"));
    // The literal fixes both the catalog price of car 1 and the thousands separator.
    EXPECT_EQ(Text("carPriceText"), "4,500");
    EXPECT_EQ(Cars().PP_CurrentCar(), 0);
    EXPECT_TRUE(Shown("PreviousButton"));
}

TEST_F(GaragePanelTest, BrowsingOntoAnOwnedCarSelectsIt) {
    Own(1);
    ShowGarage();
    Call("GaragePanel.NextCar");
    // The selection moves with the press itself, so unlike the model it is checked without a wait.
    EXPECT_EQ(Cars().PP_CurrentCar(), 1);
    EXPECT_TRUE(Shown("PlayCar"));
    EXPECT_FALSE(Shown("BuyCarButton"));
}

TEST_F(GaragePanelTest, TwoNextPressesWithinATenthOfASecondNeverShowTheMiddleCar) {
    Call("GaragePanel.NextCar");
    Frame();
    Call("GaragePanel.NextCar");
    // Looks at each frame, not just at the end, because a display still pending from the first
    // press would flash car 1 only briefly.
    for (int frame = 0; frame < 12; ++frame) {
        EXPECT_NE(ModelsShown(), std::vector<int>{1}) << "frame " << frame;
        Frame();
    }
    EXPECT_EQ(ModelsShown(), std::vector<int>{2});
    EXPECT_EQ(Garage().currentCar, 2);
}

TEST_F(GaragePanelTest, TheNewModelWaitsATenthOfASecond) {
    Call("GaragePanel.NextCar");
    // After 0.05 s the old model is already off and the new one not yet on, so the list is empty.
    // By 0.15 s car 1 is up.
    Seconds(0.05);
    EXPECT_TRUE(ModelsShown().empty());
    Seconds(0.1);
    EXPECT_EQ(ModelsShown(), std::vector<int>{1});
}

TEST_F(GaragePanelTest, BrowsingStopsAtBothEnds) {
    ShowGarage();
    Call("GaragePanel.PreviousCar");
    Seconds(0.2);
    EXPECT_EQ(Garage().currentCar, 0);
    EXPECT_EQ(ModelsShown(), std::vector<int>{0});
    // The last car is CarCount() - 1 presses away from car 0, so three of these presses run into
    // the end and must change nothing.
    for (int i = 0; i < CarCount() + 2; ++i) Call("GaragePanel.NextCar");
    Seconds(0.2);
    EXPECT_EQ(Garage().currentCar, CarCount() - 1);
    EXPECT_EQ(ModelsShown(), std::vector<int>{CarCount() - 1});
    EXPECT_FALSE(Shown("NextButton"));
    EXPECT_TRUE(Shown("PreviousButton"));
    for (int i = 0; i < CarCount() + 2; ++i) Call("GaragePanel.PreviousCar");
    Seconds(0.2);
    EXPECT_EQ(Garage().currentCar, 0);
    EXPECT_FALSE(Shown("PreviousButton"));
    EXPECT_TRUE(Shown("NextButton"));
}

// Cash equal to the price is not enough; one more buys the car and leaves 1.
TEST_F(GaragePanelTest, BuyingNeedsMoreCashThanThePrice) {
    struct Case {
        int extraCash;
        bool bought;
        int cashAfter;
    };
    for (const Case c : {Case{0, false, Price(1)}, Case{1, true, 1}}) {
        // A refusal leaves the message dialog loaded while the next round expects none, so each
        // round boots its own game. ResetSave at the end of the round keeps its cash and purchase
        // out of the next one.
        Boot();
        RefreshMenu();
        ShowGarage();
        SetCash(Price(1) + c.extraCash);
        Call("GaragePanel.NextCar");
        Seconds(0.2);
        Call("GaragePanel.BuyCar");
        // The message dialog is a scene of its own and needs a few frames to load before IsLoaded
        // and Text can see it.
        Frames(5);
        EXPECT_EQ(Cars().IsCarBought(1), c.bought) << c.extraCash;
        EXPECT_EQ(Cash(), c.cashAfter) << c.extraCash;
        EXPECT_EQ(Cars().PP_CurrentCar(), c.bought ? 1 : 0) << c.extraCash;
        EXPECT_EQ(Shown("PlayCar"), c.bought) << c.extraCash;
        EXPECT_EQ(Shown("BuyCarButton"), !c.bought) << c.extraCash;
        EXPECT_EQ(IsLoaded(BuildIndex::kMessageDialog), !c.bought) << c.extraCash;
        if (!c.bought) {
            EXPECT_EQ(Text("infoParagraph"), "Not Enough Money");
        }
        ResetSave();
    }
}

TEST_F(GaragePanelTest, ASwitchSparksInTheColorOfTheCarComingUp) {
    // One distinct color per index, so a burst in the color of the car being left (red) cannot
    // pass for that of car 1 (green).
    Garage().CarColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    Call("GaragePanel.NextCar");
    ParticleSystem& spark = *Garage().SparkParticle.Get();
    ParticleSystem& sparkTwo = *Garage().SparkParticleTwo.Get();
    EXPECT_TRUE(spark.IsPlaying());
    EXPECT_EQ(spark.colorOverLifetime.Evaluate(0.0f), glm::vec4(0, 1, 0, 1));
    // The end of the gradient keeps the car's green and drops only the alpha to 0, so the burst
    // fades out without changing hue.
    EXPECT_EQ(sparkTwo.colorOverLifetime.Evaluate(1.0f), glm::vec4(0, 1, 0, 0));
    // Browsing on restarts the burst; it still ends 0.6 s after the last press.
    Seconds(0.3);
    Call("GaragePanel.NextCar");
    // This is 0.8 s after the first press but 0.5 s after the second. A stop still pending from
    // the first press would have ended the burst by now.
    Seconds(0.5);
    EXPECT_TRUE(spark.IsPlaying());
    Seconds(0.2);
    EXPECT_FALSE(spark.IsPlaying());
    // Back from car 2 to car 1.
    Call("GaragePanel.PreviousCar");
    EXPECT_EQ(spark.colorOverLifetime.Evaluate(0.0f), glm::vec4(0, 1, 0, 1));
}

// A list of one color has no entry for car 1, and an empty list has none even for car 0. Both must
// give white rather than an index past the end.
TEST_F(GaragePanelTest, ACarWithoutAColorSparksWhite) {
    Garage().CarColors = {{1, 0, 0, 1}};
    Call("GaragePanel.NextCar");
    EXPECT_EQ(Garage().SparkParticle.Get()->colorOverLifetime.Evaluate(0.0f), glm::vec4(1, 1, 1, 1));
    Garage().CarColors.clear();
    Call("GaragePanel.PreviousCar");
    EXPECT_EQ(Garage().SparkParticle.Get()->colorOverLifetime.Evaluate(0.0f), glm::vec4(1, 1, 1, 1));
}

TEST_F(GaragePanelTest, CheckMoreCarsShowsTheFirstUnownedCarAfterTheSelection) {
    struct Case {
        std::vector<int> owned;
        int selected;
        std::vector<int> shown;
    };
    // Must equal the last index of the car catalog, because the NextButton check below depends on
    // it. A longer or shorter catalog needs this number and the last case changed.
    const int last = 4;
    // The search starts after the selection and skips owned cars: with 1 and 3 owned and 0
    // selected it passes 1 and stops at 2. With 1 to 3 owned and 3 selected it ends on the last
    // car, where NextButton must be hidden.
    for (const Case& c : {Case{{}, 0, {1}}, Case{{1, 2}, 1, {3}}, Case{{1, 3}, 0, {2}}, Case{{1, 2, 3}, 3, {last}}}) {
        // The wipe comes first so that cars owned in the round before do not shift the result, and
        // RefreshMenu comes after the seeding so that the garage sees it.
        ResetSave();
        for (int car : c.owned) Own(car);
        Cars().SetPP_CurrentCar(c.selected);
        RefreshMenu();
        ShowGarage();
        Call("GaragePanel.UpdateCheckMoreCarsPanel");
        Seconds(0.2);
        EXPECT_EQ(ModelsShown(), c.shown) << c.selected;
        EXPECT_EQ(Garage().currentCar, c.shown.front()) << c.selected;
        EXPECT_TRUE(Shown("BuyCarButton")) << c.selected;
        EXPECT_FALSE(Shown("PlayCar")) << c.selected;
        EXPECT_EQ(Text("CarsName"), Cars().carDescriptions[static_cast<size_t>(c.shown.front())].CarName);
        EXPECT_EQ(Shown("NextButton"), c.shown.front() != last) << c.selected;
        EXPECT_TRUE(Shown("PreviousButton")) << c.selected;
        EXPECT_EQ(Cars().PP_CurrentCar(), c.selected) << "the selection is not changed";
    }
}

TEST_F(GaragePanelTest, CheckMoreCarsLetsThePlayerBrowseOnBothWays) {
    ShowGarage();
    for (int i = 0; i < CarCount(); ++i) Call("GaragePanel.NextCar");
    ASSERT_FALSE(Shown("NextButton"));
    // The search counts from the selection, which is still car 0, and not from the last car now on
    // show. That is why it goes back to car 1.
    Call("GaragePanel.UpdateCheckMoreCarsPanel");
    Seconds(0.2);
    EXPECT_EQ(ModelsShown(), std::vector<int>{1});
    EXPECT_TRUE(Shown("NextButton"));
    EXPECT_TRUE(Shown("PreviousButton"));
    Call("GaragePanel.NextCar");
    Seconds(0.2);
    EXPECT_EQ(ModelsShown(), std::vector<int>{2});
}

TEST_F(GaragePanelTest, ACarBoughtOnTheShelfWhileOnShowIsNeverPaidForTwice) {
    Call("GaragePanel.OpenPanel");
    Call("GaragePanel.NextCar");
    Call("MainMenu.GoBack");
    // Enough for two purchases, so a second payment would go through and show in the cash.
    SetCash(Price(1) * 2 + 10);
    Store().CarBuyButtons[0].Get()->BuyWithCash();
    ASSERT_TRUE(Cars().IsCarBought(1));
    const int cash = Cash();
    Call("GaragePanel.OpenPanel");
    EXPECT_EQ(ModelsShown(), std::vector<int>{1});
    EXPECT_TRUE(Shown("PlayCar"));
    EXPECT_FALSE(Shown("BuyCarButton"));
    EXPECT_EQ(Cars().PP_CurrentCar(), 1) << "the car on show is the car Play drives";
    // Called as an operation because the buy button is hidden by now. The call itself must refuse
    // to charge for an owned car.
    Call("GaragePanel.BuyCar");
    EXPECT_EQ(Cash(), cash);
}

TEST_F(GaragePanelTest, CheckMoreCarsWithEveryLaterCarOwnedShowsNoCarAndKeepsBrowsingSafe) {
    for (int car = 1; car < CarCount(); ++car) Own(car);
    Cars().SetPP_CurrentCar(2);
    RefreshMenu();
    ShowGarage();
    // No car after 2 is left to buy, so the search finds nothing. No model is shown, but Play
    // stays available for the stored car 2.
    Call("GaragePanel.UpdateCheckMoreCarsPanel");
    Seconds(0.2);
    EXPECT_TRUE(ModelsShown().empty());
    EXPECT_TRUE(Shown("PlayCar"));
    EXPECT_FALSE(Shown("BuyCarButton"));
    EXPECT_EQ(Cars().PP_CurrentCar(), 2);
    // Browsing on from here stays on real cars.
    Call("GaragePanel.PreviousCar");
    Seconds(0.2);
    // Which car comes up is left open. Only a single model and an index inside the list are
    // required.
    ASSERT_EQ(ModelsShown().size(), 1u);
    EXPECT_GE(Garage().currentCar, 0);
    EXPECT_LT(Garage().currentCar, CarCount());
}

}  // namespace
}  // namespace rr
