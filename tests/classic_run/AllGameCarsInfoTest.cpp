/*
 * Checks how the classic car catalog sells, gives away and selects cars, and how it loads from its
 * JSON file. Ownership, selection and cash live in the preference store, so a purchase is checked
 * by reading the store back as well as through the catalog. The earlier tests use a small catalog
 * built in code, while the last two go through the shared instance and the asset folder. Store,
 * log, operations, asset root and instance are all static, so what one test leaves behind would
 * reach the next unless it is reset.
 */
#include "classic_run/AllGameCarsInfo.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "profile/GameManager.hpp"
#include "profile/S_AllCars.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

// A classic catalog made in code: `count` stock cars, car 0 free, the others 5000 each.
AllGameCarsInfo Catalog(int count) {
    // The four lists are parallel and indexed by car number, so every car must add one entry to
    // each. The cars share a single constant stock template.
    AllGameCarsInfo catalog;
    const auto stock = std::make_shared<const CarTemplate>(CarTemplate::Stock());
    for (int i = 0; i < count; ++i) {
        catalog.carTemplates.push_back(stock);
        catalog.CarPrices.push_back(i == 0 ? 0 : 5000);
        catalog.carRecord.push_back(CarRecords{});
        catalog.CarOwnedKeys.push_back("ZUQ_Car" + std::to_string(i) + "Owned");
    }
    return catalog;
}

class AllGameCarsInfoTest : public ::testing::Test {
protected:
    // The in-memory store starts every test without a save on disk. The asset root and asset cache
    // are not handled by this fixture, so a test that needs them sets them itself.
    AllGameCarsInfoTest() {
        Log::Clear();
        Operations::Clear();
        PreferenceStore::Open(":memory:");
    }
    ~AllGameCarsInfoTest() override {
        PreferenceStore::Close();
        Operations::Clear();
        AllGameCarsInfo::ResetInstance();
    }
    // Falls back to the default cash when the key was never written, which is what the gift test
    // compares with.
    static int Cash() { return PreferenceStore::GetInt(GameManager::kCashKey, GameManager::kDefaultCash); }
};

TEST_F(AllGameCarsInfoTest, AFreshSaveSelectsCarZeroAndOwnsNothing) {
    const AllGameCarsInfo catalog = Catalog(3);
    EXPECT_EQ(catalog.PP_CurrentCar(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(catalog.IsCarBought(i)) << i;
    catalog.SetPP_CurrentCar(2);
    EXPECT_EQ(PreferenceStore::GetInt("ZUQ_currentCar", 0), 2);
    EXPECT_FALSE(PreferenceStore::HasKey("currentCar")) << "the current garage's selection is not touched";
}

// The comparison is strict: 5000 cash does not buy a 5000 car, while 5001 does and leaves 1. It
// holds for a free car too, so price 0 with cash 0 is refused.
TEST_F(AllGameCarsInfoTest, BuyingWithCashNeedsMoreThanThePrice) {
    struct Case {
        int cash;
        int price;
        bool bought;
        int cashAfter;
    };
    for (const Case& c : {Case{5000, 5000, false, 5000}, Case{5001, 5000, true, 1}, Case{0, 0, false, 0},
                          Case{4999, 5000, false, 4999}}) {
        SCOPED_TRACE("cash " + std::to_string(c.cash) + ", price " + std::to_string(c.price));
        // Ownership and selection outlive the catalog object because they are in the store.
        // Without this, the car bought in the 5001 case would still be owned and selected in the
        // cases after it.
        PreferenceStore::DeleteAll();
        Log::Clear();
        AllGameCarsInfo catalog = Catalog(3);
        // Car 2 is the one bought because the selection starts at 0, so a purchase that selects
        // the car shows up as a change from 0 to 2.
        catalog.CarPrices[2] = c.price;
        PreferenceStore::SetInt(GameManager::kCashKey, c.cash);

        EXPECT_EQ(catalog.BuyCar(2, true), c.bought);
        EXPECT_EQ(Cash(), c.cashAfter);
        EXPECT_EQ(catalog.IsCarBought(2), c.bought);
        EXPECT_EQ(PreferenceStore::GetInt("ZUQ_Car2Owned", 0), c.bought ? 1 : 0);
        EXPECT_EQ(catalog.PP_CurrentCar(), c.bought ? 2 : 0) << "a purchase selects the car";
        EXPECT_EQ(Log::Contains("Not Enough Money"), !c.bought);
    }
}

TEST_F(AllGameCarsInfoTest, ARefusedPurchaseOpensTheClassicDialog) {
    int opened = 0;
    // The dialog is reached through a named operation, so the test registers its own handler under
    // that name and counts the calls. Cash equal to the 5000 price of car 1 is enough to be
    // refused.
    Operations::Register(AllGameCarsInfo::kNotEnoughMoneyOperation, {}, [&](const std::vector<OpArg>&) { ++opened; });
    PreferenceStore::SetInt(GameManager::kCashKey, 5000);
    EXPECT_FALSE(Catalog(2).BuyCar(1, true));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Cash(), 5000);
}

// Passing false skips the payment. Car 2 is selected beforehand so that a gift of car 0 that also
// changed the selection would be noticed, and repeating the gift must succeed with the same
// result.
TEST_F(AllGameCarsInfoTest, AGiftOwnsTheCarAndLeavesCashAndSelectionAlone) {
    const AllGameCarsInfo catalog = Catalog(3);
    catalog.SetPP_CurrentCar(2);
    for (int time = 0; time < 2; ++time) {  // the second time on a car already owned
        EXPECT_TRUE(catalog.BuyCar(0, false));
        EXPECT_TRUE(catalog.IsCarBought(0));
        EXPECT_EQ(catalog.PP_CurrentCar(), 2);
        EXPECT_EQ(Cash(), GameManager::kDefaultCash);
    }
    EXPECT_FALSE(PreferenceStore::HasKey("Car0Owned")) << "the current garage's cars are not touched";
}

TEST_F(AllGameCarsInfoTest, IndexesAndSelectionsThatNameNoCarAreRefusedOrFallBackToCarZero) {
    const AllGameCarsInfo catalog = Catalog(2);
    PreferenceStore::SetInt(GameManager::kCashKey, 100000);
    // With two cars the valid indexes are 0 and 1, so these are the nearest values outside on both
    // sides. The large cash sum rules out a refusal for lack of money.
    for (int index : {-1, 2}) {
        EXPECT_FALSE(catalog.BuyCar(index, true)) << index;
        EXPECT_FALSE(catalog.IsCarBought(index)) << index;
    }
    EXPECT_EQ(Cash(), 100000);
    // A selection beyond the catalog is accepted when written and handled when read: the prefab
    // falls back to car 0 and the log names the key, but 7 stays stored.
    catalog.SetPP_CurrentCar(7);
    EXPECT_EQ(catalog.CurrentCarPrefab(), catalog.carTemplates[0]);
    EXPECT_EQ(catalog.PP_CurrentCar(), 7) << "the stored value is kept";
    EXPECT_TRUE(Log::Contains("\"ZUQ_currentCar\""));
}

// ---- the catalog file ----------------------------------------------------------------

TEST_F(AllGameCarsInfoTest, TheGamesClassicCatalogHoldsFiveCarsOfItsOwn) {
    AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
    Assets::ClearCache();
    const AllGameCarsInfo& catalog = *AllGameCarsInfo::Instance();
    // A clean load logs nothing. The message after the assertion is evaluated only on failure,
    // when the history has a first entry to show.
    ASSERT_TRUE(Log::History().empty()) << Log::History().front().text;
    ASSERT_GE(catalog.CarCount(), 5);
    EXPECT_EQ(catalog.CarPrices[0], 0);
    const S_AllCars& current = *S_AllCars::Instance();
    // Ties the parallel lists together for each car: the template's name matches the record's, the
    // owned key is apart from the current garage's keys, and prices rise strictly. The price check
    // starts at car 1 because car 0 has no predecessor.
    for (size_t i = 0; i < catalog.carTemplates.size(); ++i) {
        SCOPED_TRACE(catalog.carRecord[i].CarName);
        EXPECT_EQ(catalog.carTemplates[i]->name, catalog.carRecord[i].CarName);
        EXPECT_TRUE(catalog.CarOwnedKeys[i].starts_with("ZUQ_"));
        for (const std::string& key : current.CarOwnedKeys) EXPECT_NE(catalog.CarOwnedKeys[i], key);
        if (i > 0) EXPECT_GT(catalog.CarPrices[i], catalog.CarPrices[i - 1]);
    }
}

// Each case breaks the catalog in one way and expects the same outcome: a single fallback car and
// one log entry that names both the file and the offending field.
TEST_F(AllGameCarsInfoTest, ABrokenCatalogIsNamedAndTheStockCarCanStillBeDriven) {
    test::TempFolder folder;
    const std::string rookie = test::TempFolder::Read(std::string(RAMPRUSH_SOURCE_ASSETS) + "/cars/rookie.json");
    // The car template is copied into the temporary folder so that its path resolves there, which
    // leaves the catalog's own fault as the thing reported.
    folder.Write("cars/rookie.json", rookie);
    AssetPaths::SetRoot(folder.Path().string());
    // The extra text goes in after the owned key. The negative price case therefore carries two
    // price entries, 10 and then -1, and the complaint must name "price".
    const auto car = [](const std::string& key, const std::string& extra = "") {
        return R"({"template": "cars/rookie.json", "price": 10, "ownedKey": ")" + key + "\"" + extra +
               R"(, "carRecord": {"CarName": "A", "Speed": 0.5}})";
    };
    struct Case {
        const char* what;
        std::string cars;
        const char* named;
    };
    for (const Case& c : {Case{"a key of the current garage", car("Car1Owned"), "ownedKey"},
                          Case{"a key twice", car("ZUQ_A") + "," + car("ZUQ_A"), "ownedKey"},
                          Case{"a negative price", car("ZUQ_A", R"(, "price": -1)"), "price"},
                          Case{"a rating above 1", R"({"template": "cars/rookie.json", "price": 1, "ownedKey": "ZUQ_A",
                                "carRecord": {"CarName": "A", "Grip": 1.5}})",
                               "carRecord.Grip"},
                          Case{"an unknown field", car("ZUQ_A", R"(, "colour": 1)"), "colour"},
                          Case{"no cars", "", "cars"}}) {
        SCOPED_TRACE(c.what);
        // All three must be cleared before the new file is read. A cached asset or a living
        // instance would answer for the previous case, and an old log entry would break the count
        // of one.
        Log::Clear();
        Assets::ClearCache();
        AllGameCarsInfo::ResetInstance();
        folder.Write("resources/AllGameCarsInfo.json", R"({"type": "AllGameCarsInfo", "cars": [)" + c.cars + "]}");
        const AllGameCarsInfo& catalog = *AllGameCarsInfo::Instance();
        EXPECT_EQ(catalog.CarCount(), 1);
        ASSERT_EQ(Log::History().size(), 1u);
        EXPECT_TRUE(Log::Contains("resources/AllGameCarsInfo.json"));
        EXPECT_TRUE(Log::Contains(c.named));
    }
    // The root is static and the fixture's destructor leaves it alone, so the test itself points
    // it back from the temporary folder to the real assets.
    AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
    Assets::ClearCache();
}

}  // namespace
}  // namespace rr
