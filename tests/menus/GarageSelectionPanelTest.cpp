/*
 * Exercises the classic edition's garage by clicking its buttons or calling its operations, then
 * compares the models, buttons, texts, sounds, cash and stored selection. As currentCar follows
 * browsing and PP_CurrentCar moves only onto owned cars, many tests check both. Values written
 * straight to the store reach the garage through Refresh, which runs its Init again. A refused
 * purchase is reported by an InfoPanel object that the tests find in the running home.
 */
#include "menus/GarageSelectionPanel.hpp"

#include <gtest/gtest.h>

#include "menus/ClassicHomeFixture.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/ui/Image.hpp"

namespace rr {
namespace {

using test::ClassicHomeFixture;

class GarageSelectionPanelTest : public ClassicHomeFixture {
protected:
    void ShowGarage() {
        Find("GarageCarSelectionPanel")->SetActive(true);
        Frame();
    }
    // Needed after a test changes the stored selection or swaps the store, since the garage is
    // already running by then.
    void Refresh() {
        Call("GarageSelectionPanel.Init");
        Frame();
    }
    int CarCount() const { return Cars().CarCount(); }
    int Price(int car) const { return Cars().CarPrices[static_cast<size_t>(car)]; }
    float Fill(const std::string& bar) const { return Find(bar)->GetComponent<Image>()->FillAmount(); }
    // Collects each active model instead of stopping at the first, so a model left on beside the
    // right one makes the comparison fail. Empty slots are skipped.
    std::vector<int> ModelsShown() const {
        std::vector<int> shown;
        for (size_t i = 0; i < Garage().Cars.size(); ++i)
            if (Garage().Cars[i] && Garage().Cars[i]->ActiveSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
};

TEST_F(GarageSelectionPanelTest, TheShowroomHoldsOneModelPerClassicCar) {
    // The tests below use cars 1 and 2 by index, so a shorter list would break them.
    ASSERT_GE(CarCount(), 3);
    EXPECT_EQ(Garage().Cars.size(), static_cast<size_t>(CarCount()));
    EXPECT_TRUE(Cars().IsCarBought(0));
    EXPECT_EQ(ModelsShown(), std::vector<int>{0});
}

TEST_F(GarageSelectionPanelTest, TheGarageStartsAtTheStoredCar) {
    Own(2);
    Cars().SetPP_CurrentCar(2);
    Refresh();
    ShowGarage();
    EXPECT_EQ(Garage().currentCar, 2);
    EXPECT_EQ(ModelsShown(), std::vector<int>{2});
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_FALSE(Shown("BuyCarButton"));
    EXPECT_TRUE(Shown("PreviousButton"));
    // Car 2 has a successor only when the list holds more than three cars. With exactly three it
    // is the last one and NextButton must be hidden.
    EXPECT_EQ(Shown("NextButton"), CarCount() > 3);
    const CarRecords& car = Cars().carRecord[2];
    EXPECT_EQ(Text("CarsName"), car.CarName);
    EXPECT_FLOAT_EQ(Fill("SpeedFilledImage"), car.Speed);
    EXPECT_FLOAT_EQ(Fill("HandlingFilledImage"), car.Handling);
    EXPECT_FLOAT_EQ(Fill("BrakeFilledImage"), car.Brake);
    EXPECT_FLOAT_EQ(Fill("GripFilledImage"), car.Grip);
}

// A stored index past the list, below it, or of a car not owned would leave the garage on a
// car it cannot show or drive.
TEST_F(GarageSelectionPanelTest, AStoredSelectionThatIsNoOwnedCarFallsBackToCarZero) {
    for (int stored : {1, 99, -1}) {
        Cars().SetPP_CurrentCar(stored);
        Refresh();
        EXPECT_EQ(Garage().currentCar, 0) << stored;
        // The repaired index is written back, so whatever reads the store next does not meet the
        // bad one again.
        EXPECT_EQ(Cars().PP_CurrentCar(), 0) << stored;
        EXPECT_EQ(ModelsShown(), std::vector<int>{0}) << stored;
    }
}

TEST_F(GarageSelectionPanelTest, BrowsingOntoAnUnownedCarOffersItAndKeepsTheSelection) {
    ShowGarage();
    // The finger has to be visible first, or finding it hidden after the press would prove
    // nothing.
    ASSERT_TRUE(Shown("TutFinger"));
    Click("NextButton");
    Seconds(0.2);
    EXPECT_EQ(ModelsShown(), std::vector<int>{1});
    EXPECT_TRUE(Shown("BuyCarButton"));
    EXPECT_FALSE(Shown("PlayButton"));
    EXPECT_EQ(Text("carPriceText"), GameManager::FormatCash(Price(1)));
    EXPECT_EQ(Cars().PP_CurrentCar(), 0);
    // Browsing retires the home's finger that points at more cars, for good.
    EXPECT_FALSE(Shown("TutFinger"));
    EXPECT_EQ(PreferenceStore::GetInt(GameManager::kCheckMoreCarsTutorialKey, 0), 1);
    EXPECT_EQ(LastSound(), AudioClipsType::NextCar);
}

TEST_F(GarageSelectionPanelTest, BrowsingOntoAnOwnedCarSelectsIt) {
    Own(1);
    ShowGarage();
    Click("NextButton");
    EXPECT_EQ(Cars().PP_CurrentCar(), 1);
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_FALSE(Shown("BuyCarButton"));
    EXPECT_TRUE(Log::Contains("CurrentCar1"));
    // Car 0 is owned too, so stepping back moves the selection with it.
    Click("PreviousButton");
    EXPECT_EQ(Cars().PP_CurrentCar(), 0);
    EXPECT_FALSE(Shown("PreviousButton"));
}

TEST_F(GarageSelectionPanelTest, BrowsingStopsAtBothEndsAndTheSparkStops) {
    ShowGarage();
    Call("GarageSelectionPanel.PreviousCar");
    EXPECT_EQ(Garage().currentCar, 0);
    for (int i = 0; i < CarCount() + 2; ++i) Call("GarageSelectionPanel.NextCar");
    Seconds(0.2);
    EXPECT_EQ(Garage().currentCar, CarCount() - 1);
    EXPECT_EQ(ModelsShown(), std::vector<int>{CarCount() - 1});
    EXPECT_FALSE(Shown("NextButton"));
    // The burst outlives the model change, so it gets a further second to run out.
    Seconds(1.0);
    EXPECT_FALSE(Garage().SparkParticle->IsPlaying());
}

// Cash must be strictly more than the price: equal is not enough.
TEST_F(GarageSelectionPanelTest, BuyingNeedsMoreCashThanThePrice) {
    struct Case {
        int cashOverPrice;
        bool bought;
    };
    // One below the price, equal to it and one above. Only the last buys and leaves 1; the other
    // two keep their cash unchanged.
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, true}}) {
        // Swaps in an empty store under the running home. Refresh must follow, so that the garage
        // is back on car 0 and the Next press lands on car 1.
        PreferenceStore::Open(":memory:");
        Refresh();
        ShowGarage();
        Click("NextButton");
        const int cash = Price(1) + c.cashOverPrice;
        SetCash(cash);
        // The Next press has left its own sound behind, which is cleared so that LastSound can
        // only report the buy press.
        ForgetSound();
        Click("BuyCarButton");
        EXPECT_EQ(LastSound(), AudioClipsType::ButtonPress) << c.cashOverPrice;
        EXPECT_EQ(Shown("InfoPanel"), !c.bought) << c.cashOverPrice;
        if (!c.bought) EXPECT_EQ(Text("Paragraph"), "Not Enough Money");
        // A refusal leaves the panel open, and it would still count as shown in the next round.
        // After a purchase it is hidden already and this changes nothing.
        Find("InfoPanel")->SetActive(false);
        EXPECT_EQ(Cars().IsCarBought(1), c.bought) << c.cashOverPrice;
        EXPECT_EQ(Cash(), c.bought ? c.cashOverPrice : cash) << c.cashOverPrice;
        EXPECT_EQ(Cars().PP_CurrentCar(), c.bought ? 1 : 0) << c.cashOverPrice;
        EXPECT_EQ(Shown("PlayButton"), c.bought) << c.cashOverPrice;
        EXPECT_EQ(Shown("BuyCarButton"), !c.bought) << c.cashOverPrice;
    }
}

TEST_F(GarageSelectionPanelTest, ACarOwnedMeanwhileIsNotPaidForTwice) {
    ShowGarage();
    Click("NextButton");
    // Ownership changes behind the garage's back while BuyCarButton is still up. The press must
    // then select the car without charging, although the cash would cover the price.
    Own(1);
    SetCash(Price(1) + 500);
    Click("BuyCarButton");
    EXPECT_EQ(Cash(), Price(1) + 500);
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_EQ(Cars().PP_CurrentCar(), 1);
}

TEST_F(GarageSelectionPanelTest, CheckMoreCarsShowsTheFirstUnownedCarAfterTheSelection) {
    // With car 1 owned and car 0 selected, the search has to pass over 1 and stop at 2.
    Own(1);
    ShowGarage();
    Call("GarageSelectionPanel.UpdateCheckMoreCarsPanel");
    Frame();
    EXPECT_EQ(Garage().currentCar, 2);
    EXPECT_EQ(ModelsShown(), std::vector<int>{2});
    EXPECT_TRUE(Shown("BuyCarButton"));
    EXPECT_FALSE(Shown("PlayButton"));
    EXPECT_EQ(Text("carPriceText"), GameManager::FormatCash(Price(2)));
    EXPECT_EQ(Text("CarsName"), Cars().carRecord[2].CarName);
    EXPECT_TRUE(Shown("PreviousButton"));
    EXPECT_EQ(Cars().PP_CurrentCar(), 0);
}

TEST_F(GarageSelectionPanelTest, CheckMoreCarsWithEveryLaterCarOwnedShowsNoCarAndStaysOnTheList) {
    for (int car = 1; car < CarCount(); ++car) Own(car);
    ShowGarage();
    Call("GarageSelectionPanel.UpdateCheckMoreCarsPanel");
    Frame();
    EXPECT_TRUE(ModelsShown().empty());
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_FALSE(Shown("BuyCarButton"));
    // Even with no model on show, the next step must land on a real car, here car 1.
    Call("GarageSelectionPanel.NextCar");
    Seconds(0.2);
    EXPECT_EQ(ModelsShown(), std::vector<int>{1});
}

TEST_F(GarageSelectionPanelTest, PlayStartsTheLevelBehindTheLoadingPanel) {
    ShowGarage();
    Click("PlayButton");
    // Checked right after the click with no frame in between, so the load must be started by the
    // press itself.
    EXPECT_TRUE(world->IsLoading()) << "the gameplay scene is not on its way";
    EXPECT_EQ(LastSound(), AudioClipsType::PlayAndStart);
}

}  // namespace
}  // namespace rr
