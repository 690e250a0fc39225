#include <gtest/gtest.h>

#include "level_run/Gameplay.hpp"
#include "loading/BuildIndex.hpp"
#include "menus/CarBuyButton.hpp"
#include "menus/GarageFixture.hpp"
#include "profile/S_AllLevels.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {
namespace {

using test::GarageFixture;

class GaragePlayTest : public GarageFixture {
protected:

    // Plays from the garage and waits until the level run has its car.
    StuntCar* PlayAndWaitForTheCar() {
        Call("GaragePanel.Play");
        const int frames = FramesUntil([] { return Gameplay::Instance && Gameplay::Instance->playerCar.Get(); }, 1200);
        if (frames < 0) ADD_FAILURE() << "the level run never got a car";
        return Gameplay::Instance ? Gameplay::Instance->playerCar.Get() : nullptr;
    }
};

TEST_F(GaragePlayTest, PlayDrivesTheCarOnShowOnTheSelectedLevel) {
    const int level = 2;
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(level);
    Own(1);
    Own(2);
    Garage().Panel()->SetActive(true);
    Call("GaragePanel.NextCar");
    Call("GaragePanel.NextCar");
    Seconds(0.2);
    ASSERT_EQ(ModelsShown(), std::vector<int>{2});
    StuntCar* car = PlayAndWaitForTheCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Template().name, Cars().carTemplates[2]->name);
    EXPECT_TRUE(IsLoaded(BuildIndex::kGameplay));
    EXPECT_TRUE(IsLoaded(S_AllLevels::BuildIndexOfLevel(level)));
    EXPECT_FALSE(IsLoaded(BuildIndex::kMainMenu));
}

// The menu starts on the stored car, so Play without browsing drives that one too.
TEST_F(GaragePlayTest, AfterARestartPlayDrivesTheStoredCar) {
    Own(3);
    Cars().SetPP_CurrentCar(3);
    Boot();
    RefreshMenu();
    ASSERT_EQ(ModelsShown(), std::vector<int>{3});
    StuntCar* car = PlayAndWaitForTheCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Template().name, Cars().carTemplates[3]->name);
}

// Buying on the store shelf selects the car; opening the garage afterwards must not put the
// car it showed last back as the selection.
TEST_F(GaragePlayTest, AfterAShelfPurchaseTheGarageShowsAndPlayDrivesTheBoughtCar) {
    Call("GaragePanel.OpenPanel");
    Call("MainMenu.GoBack");
    SetCash(Price(2) + 10);
    CarBuyButton* sellsCar2 = nullptr;
    for (const auto& button : Store().CarBuyButtons)
        if (button.Get() && button.Get()->id == 2) sellsCar2 = button.Get();
    ASSERT_NE(sellsCar2, nullptr);
    sellsCar2->BuyWithCash();
    ASSERT_EQ(Cars().PP_CurrentCar(), 2);
    Call("GaragePanel.OpenPanel");
    Seconds(0.2);
    EXPECT_EQ(Cars().PP_CurrentCar(), 2);
    EXPECT_EQ(ModelsShown(), std::vector<int>{2});
    EXPECT_TRUE(Shown("PlayCar"));
    StuntCar* car = PlayAndWaitForTheCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Template().name, Cars().carTemplates[2]->name);
}

}  // namespace
}  // namespace rr
