/*
 * Checks the store's shelf of car buttons against the cars and cash in the player's save. Tests
 * change what is owned or how much cash there is, refresh the menu or press a button, then read
 * back where the buttons stand. Layout() turns positions into slot numbers, so a whole shelf is
 * compared at once. Gaps close on a menu refresh, so a test that expects buttons to move up must
 * refresh first.
 */
#include "menus/StorePanel.hpp"

#include <gtest/gtest.h>

#include "menus/CarBuyButton.hpp"
#include "menus/GarageFixture.hpp"
#include "menus/InformationPanel.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Toggle.hpp"
#include "profile/NumberFormat.hpp"
#include "profile/S_MyResources.hpp"

namespace rr {
namespace {

using test::GarageFixture;

class StorePanelTest : public GarageFixture {
protected:
    size_t ShelfSize() { return Store().CarBuyButtons.size(); }
    CarBuyButton& Button(size_t position) { return *Store().CarBuyButtons[position].Get(); }
    glm::vec2 PositionOf(size_t position) { return Store().CarButtonRectTransforms[position].Get()->anchoredPosition; }
    glm::vec2 Slot(size_t slot) { return Store().Slots()[slot].anchoredPosition; }
    // The slot each visible button stands in, by shelf position; -1 for a hidden button.
    std::vector<int> Layout() {
        std::vector<int> layout;
        for (size_t j = 0; j < ShelfSize(); ++j) {
            // A shown button that stands in no slot also gives -1, since its position must equal a
            // slot's exactly.
            int at = -1;
            if (Button(j).Obj().ActiveSelf())
                for (size_t k = 0; k < Store().Slots().size(); ++k)
                    if (PositionOf(j) == Slot(k)) at = static_cast<int>(k);
            layout.push_back(at);
        }
        return layout;
    }
    void OwnAndRefresh(std::vector<int> cars) {
        for (int car : cars) Own(car);
        RefreshMenu();
    }
};

TEST_F(StorePanelTest, TheShelfSellsEveryCarButTheStarterCarWithItsPictureAndPrice) {
    ASSERT_EQ(static_cast<int>(ShelfSize()), CarCount() - 1);
    for (size_t j = 0; j < ShelfSize(); ++j) {
        // Car 0 is not sold here, so shelf position 0 holds car 1 and position 3 holds car 4.
        const int car = static_cast<int>(j) + 1;
        EXPECT_EQ(Button(j).id, car);
        EXPECT_EQ(Button(j).PriceCashText.Get()->text, NumberFormat::Player().N0(Price(car)));
        EXPECT_EQ(Button(j).image.Get()->sprite, S_MyResources::Instance()->CarButtonSpriteOf(car));
    }
    // A literal price, because the loop takes its expected text from NumberFormat too and would
    // miss a change in the grouping.
    EXPECT_EQ(Button(0).PriceCashText.Get()->text, "4,500");
}

TEST_F(StorePanelTest, OwnedCarsLeaveTheShelfAndTheRestCloseRanks) {
    struct Case {
        std::vector<int> owned;
        std::vector<int> layout;
    };
    // With cars 1 and 3 owned, positions 0 and 2 are hidden, so car 2 moves to slot 0 and car 4 to
    // slot 1.
    for (const Case& c : {Case{{}, {0, 1, 2, 3}}, Case{{1, 3}, {-1, 0, -1, 1}}, Case{{2}, {0, -1, 1, 2}},
                          Case{{1, 2, 3, 4}, {-1, -1, -1, -1}}}) {
        Boot();
        OwnAndRefresh(c.owned);
        EXPECT_EQ(Layout(), c.layout) << c.owned.size() << " owned";
        // Cars owned in one case must not carry over into the next.
        ResetSave();
    }
}

TEST_F(StorePanelTest, SlotsStayAsAuthoredAcrossMenuVisits) {
    OwnAndRefresh({1});
    EXPECT_EQ(Layout(), (std::vector<int>{-1, 0, 1, 2}));
    // Later refreshes measure from the shelf as it was first laid out, not as it stands.
    OwnAndRefresh({3});
    EXPECT_EQ(Layout(), (std::vector<int>{-1, 0, -1, 1}));
    EXPECT_NE(Slot(0), Slot(1));
}

TEST_F(StorePanelTest, ABoughtCarLeavesTheShelfAtOnceAndTheOthersMoveUpNextVisit) {
    SetCash(Price(1) + Price(2) + 1);
    Button(1).BuyWithCash();
    Frame();
    EXPECT_TRUE(Cars().IsCarBought(2));
    EXPECT_EQ(Cash(), Price(1) + 1);
    EXPECT_EQ(Cars().PP_CurrentCar(), 2);
    // Until the refresh, slot 1 stays empty and cars 3 and 4 keep slots 2 and 3.
    EXPECT_EQ(Layout(), (std::vector<int>{0, -1, 2, 3}));
    RefreshMenu();
    EXPECT_EQ(Layout(), (std::vector<int>{0, -1, 1, 2}));
}

TEST_F(StorePanelTest, AShelfPurchaseWithoutEnoughCashKeepsTheButtonAndSaysSo) {
    // Cash equal to the price is refused: a purchase needs more than the price.
    SetCash(Price(1));
    Button(0).BuyWithCash();
    Frames(5);
    EXPECT_FALSE(Cars().IsCarBought(1));
    EXPECT_EQ(Cash(), Price(1));
    EXPECT_TRUE(Button(0).Obj().ActiveSelf());
    EXPECT_EQ(Text("infoParagraph"), "Not Enough Money");
}

TEST_F(StorePanelTest, AButtonOutsideTheStoreSetsItselfUpBeforeItsFirstFrame) {
    SceneObject& object = world->ActiveScene()->CreateObject("LoneCarButton");
    SceneObject& price = object.CreateChild("PriceCashText");
    auto& label = price.AddComponent<rr::Text>();
    auto& button = object.AddComponent<CarBuyButton>();
    // The id and label are set after AddComponent, so the button can fill in its price only later,
    // on the first frame.
    button.id = 3;
    button.PriceCashText = &label;
    EXPECT_EQ(label.text, "");
    Frame();
    EXPECT_EQ(label.text, NumberFormat::Player().N0(Price(3)));
}

TEST_F(StorePanelTest, TheCarsTabShowsTheShelf) {
    SceneObject& cars = *Store().CarsPanel.Get();
    cars.SetActive(false);
    Call("StorePanel.OpenCarsPanel");
    EXPECT_TRUE(cars.ActiveSelf());
    // The panel follows the toggle's value, so switching it off hides the shelf without a call to
    // the store.
    Store().CarsToggle.Get()->SetIsOn(false);
    EXPECT_FALSE(cars.ActiveSelf());
    Call("StorePanel.ClickCarsToggle");
    EXPECT_TRUE(Store().CarsToggle.Get()->IsOn());
    EXPECT_TRUE(cars.ActiveSelf());
}

}  // namespace
}  // namespace rr
