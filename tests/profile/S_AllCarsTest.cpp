/*
 * Checks the car catalog: which cars are owned, what buying does to cash and selection, and how
 * the JSON catalog is loaded. Ownership, selection and cash live in PreferenceStore, not in the
 * catalog object, so a const catalog can still sell a car. The first group of tests uses catalogs
 * made in code over an in-memory store, the file tests write JSON to a temporary folder and load
 * it through Instance(), and the last one runs a purchase in the booted game.
 */
#include "loading/BuildIndex.hpp"
#include "profile/S_AllCars.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "menus/InformationPanel.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "profile/GameManager.hpp"
#include "support/GameFixture.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

// A catalog made in code: `count` stock cars priced 1000 each (car 0 free).
S_AllCars Catalog(int count) {
    S_AllCars catalog;
    const auto stock = std::make_shared<const CarTemplate>(CarTemplate::Stock());
    // The lists run in parallel, one entry per car at the same index, so they have to grow
    // together. CarColors stays empty here, and a car without an entry there gets white sparks.
    for (int i = 0; i < count; ++i) {
        catalog.carTemplates.push_back(stock);
        catalog.CarPrices.push_back(i == 0 ? 0 : 1000);
        catalog.carDescriptions.push_back(S_CarDescription{});
        catalog.CarOwnedKeys.push_back("Car" + std::to_string(i) + "Owned");
    }
    return catalog;
}

class S_AllCarsTest : public ::testing::Test {
protected:
    S_AllCarsTest() {
        Log::Clear();
        PreferenceStore::Open(":memory:");
    }
    // The catalog instance is static, so it is dropped here to stop a later test from getting one
    // loaded from other files.
    ~S_AllCarsTest() override {
        PreferenceStore::Close();
        S_AllCars::ResetInstance();
    }
    // Reads the store directly because these tests run without a GameManager; with nothing stored
    // it gives the default balance.
    static int Cash() { return PreferenceStore::GetInt(GameManager::kCashKey, GameManager::kDefaultCash); }
};

TEST_F(S_AllCarsTest, AFreshSaveSelectsCarZeroAndOwnsNothing) {
    const S_AllCars catalog = Catalog(3);
    EXPECT_EQ(catalog.PP_CurrentCar(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(catalog.IsCarBought(i)) << i;
    EXPECT_EQ(catalog.CurrentCarPrefab(), catalog.carTemplates[0]);
}

TEST_F(S_AllCarsTest, BuyingWithCashNeedsMoreThanThePrice) {
    struct Case {
        int cash;
        int price;
        bool bought;
        int cashAfter;
    };
    // The balance must be strictly above the price: 2500 cannot buy a car at 2500, while 2501 can
    // and leaves 1. The same rule holds for a price of 0, so a balance of 0 or less is refused
    // even then.
    for (const Case& c : {Case{2500, 2500, false, 2500}, Case{2501, 2500, true, 1}, Case{0, 0, false, 0},
                          Case{10, 0, true, 10}, Case{-5, 0, false, -5}}) {
        SCOPED_TRACE("cash " + std::to_string(c.cash) + ", price " + std::to_string(c.price));
        PreferenceStore::DeleteAll();
        S_AllCars catalog = Catalog(3);
        catalog.CarPrices[2] = c.price;
        PreferenceStore::SetInt(GameManager::kCashKey, c.cash);

        EXPECT_EQ(catalog.BuyCar(2, true), c.bought);
        EXPECT_EQ(Cash(), c.cashAfter);
        EXPECT_EQ(catalog.IsCarBought(2), c.bought);
        EXPECT_EQ(catalog.PP_CurrentCar(), c.bought ? 2 : 0) << "a purchase selects the car";
        EXPECT_EQ(Log::Contains("Not Enough Money"), !c.bought);
        // Cleared on each pass, or the refusal logged by one case would still be found in the next
        // one that succeeds.
        Log::Clear();
    }
}

// With false as its second argument BuyCar() skips the price and the balance, and it does not
// select the car.
TEST_F(S_AllCarsTest, AGiftOwnsTheCarAndLeavesCashAndSelectionAlone) {
    const S_AllCars catalog = Catalog(3);
    catalog.SetPP_CurrentCar(2);
    for (int time = 0; time < 2; ++time) {  // the second time on a car already owned
        EXPECT_TRUE(catalog.BuyCar(1, false));
        EXPECT_TRUE(catalog.IsCarBought(1));
        EXPECT_EQ(catalog.PP_CurrentCar(), 2);
        EXPECT_EQ(Cash(), 2500);
    }
    EXPECT_EQ(PreferenceStore::GetInt("Car1Owned", 0), 1);
}

TEST_F(S_AllCarsTest, AnyNonZeroStoredFlagOwnsTheCar) {
    const S_AllCars catalog = Catalog(2);
    // Ownership is any non-zero value, unlike the GameManager flags, which need exactly 1.
    PreferenceStore::SetInt("Car1Owned", -3);
    EXPECT_TRUE(catalog.IsCarBought(1));
}

TEST_F(S_AllCarsTest, AllCarsBoughtLooksAtEveryCarButTheFirst) {
    struct Case {
        const char* what;
        int count;
        std::vector<int> owned;
        bool all;
    };
    // Car 0 counts neither way: the first case passes without it, and the second fails although it
    // is owned. With a single car there is nothing left to check, so the answer is true.
    for (const Case& c : {Case{"1 to 3 of 4, not car 0", 4, {1, 2, 3}, true}, Case{"car 2 missing", 4, {0, 1, 3}, false},
                          Case{"a single car", 1, {}, true}, Case{"none", 3, {}, false}}) {
        PreferenceStore::DeleteAll();
        const S_AllCars catalog = Catalog(c.count);
        for (int i : c.owned) catalog.BuyCar(i, false);
        EXPECT_EQ(catalog.AlLCarsBought(), c.all) << c.what;
    }
}

TEST_F(S_AllCarsTest, AStoredSelectionThatNamesNoCarDrivesCarZero) {
    S_AllCars catalog = Catalog(3);
    // Catalog() gives every car the same template pointer. Car 1 gets its own here, so that
    // comparing pointers can tell it from car 0.
    catalog.carTemplates[1] = std::make_shared<const CarTemplate>(CarTemplate::Stock());
    catalog.SetPP_CurrentCar(1);
    EXPECT_EQ(catalog.CurrentCarPrefab(), catalog.carTemplates[1]);
    // Three cars make 0 to 2 the valid range, so 3 is the first index past the end. The fallback
    // to car 0 applies on reading and does not rewrite the stored selection.
    for (int stored : {3, -1, 99}) {
        catalog.SetPP_CurrentCar(stored);
        EXPECT_EQ(catalog.CurrentCarPrefab(), catalog.carTemplates[0]) << stored;
        EXPECT_EQ(catalog.PP_CurrentCar(), stored) << "the stored value is kept";
    }
    EXPECT_TRUE(Log::Contains("\"currentCar\""));
}

TEST_F(S_AllCarsTest, IndexesOutsideTheListAreRefusedWithoutTouchingTheSave) {
    const S_AllCars catalog = Catalog(2);
    // With plenty of cash, a refusal below can come only from the index.
    PreferenceStore::SetInt(GameManager::kCashKey, 100000);
    for (int index : {-1, 2}) {
        EXPECT_FALSE(catalog.BuyCar(index, true)) << index;
        EXPECT_FALSE(catalog.BuyCar(index, false)) << index;
        EXPECT_FALSE(catalog.IsCarBought(index)) << index;
        EXPECT_EQ(catalog.CarPrefab(index), catalog.carTemplates[0]) << index;
    }
    EXPECT_EQ(Cash(), 100000);
    EXPECT_EQ(catalog.PP_CurrentCar(), 0);
}

TEST_F(S_AllCarsTest, SparksOfCarsWithoutAColorAreWhite) {
    S_AllCars catalog = Catalog(3);
    // One color for three cars: index 0 finds it, and 1, 2 and -1 fall outside the list and get
    // white.
    catalog.CarColors = {{1, 0, 0, 1}};
    EXPECT_EQ(catalog.SparkColor(0), glm::vec4(1, 0, 0, 1));
    for (int index : {1, 2, -1}) EXPECT_EQ(catalog.SparkColor(index), glm::vec4(1, 1, 1, 1)) << index;
}

// ---- the catalog file ----------------------------------------------------------------

class S_AllCarsFileTest : public S_AllCarsTest {
protected:
    // Gives the temporary asset root one car file that is known to load. The asset cache and the
    // catalog instance are dropped as well, so the next Instance() reads from this folder.
    S_AllCarsFileTest() {
        folder.Write("cars/good.json", ReadFile(std::string(RAMPRUSH_SOURCE_ASSETS) + "/cars/rookie.json"));
        AssetPaths::SetRoot(folder.Path().string());
        Assets::ClearCache();
        S_AllCars::ResetInstance();
    }
    ~S_AllCarsFileTest() override {
        // This body runs before the folder member is destroyed, so the asset root has moved back
        // by the time the folder goes.
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        Assets::ClearCache();
    }
    // Builds one catalog entry. The extra text is spliced in after ownedKey and must start with
    // its own comma; it may repeat a key such as price to override the one written earlier.
    static std::string Car(const std::string& file, const std::string& key, const std::string& extra = "") {
        return R"({"template": ")" + file + R"(", "price": 10, "ownedKey": ")" + key + "\"" + extra +
               R"(, "description": {"CarName": "A", "Speed": 0.5}})";
    }
    void WriteCatalog(const std::string& cars) const {
        folder.Write("resources/S_AllCars.json", R"({"type": "S_AllCars", "cars": [)" + cars + "]}");
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    test::TempFolder folder;
};

TEST_F(S_AllCarsFileTest, ACarFileThatCannotBeReadKeepsItsPlaceWithTheStockCar) {
    WriteCatalog(Car("cars/good.json", "K0") + "," + Car("cars/missing.json", "K1", R"(, "color": [0, 1, 0, 1])"));
    const S_AllCars& catalog = *S_AllCars::Instance();
    // The unreadable car is replaced, not dropped. Dropping it would shift every later index, and
    // the stored selection is an index.
    ASSERT_EQ(catalog.CarCount(), 2);
    // The name comes from inside the copied file, not from the file name good.json.
    EXPECT_EQ(catalog.carTemplates[0]->name, "Rookie");
    EXPECT_EQ(catalog.carTemplates[1]->name, CarTemplate::Stock().name);
    EXPECT_EQ(catalog.SparkColor(1), glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(Log::Contains("missing.json"));
}

TEST_F(S_AllCarsFileTest, ABrokenCatalogIsNamedAndTheStockCarCanStillBeDriven) {
    struct Case {
        const char* what;
        std::string cars;
        const char* named;
    };
    // Each entry breaks one rule, and the last column is the word the log must contain, so that
    // whoever edits the catalog can find the field at fault.
    for (const Case& c : {Case{"a key twice", Car("cars/good.json", "K") + "," + Car("cars/good.json", "K"), "ownedKey"},
                          Case{"a negative price", Car("cars/good.json", "K", R"(, "price": -1)"), "price"},
                          Case{"a color of three", Car("cars/good.json", "K", R"(, "color": [1, 1, 1])"), "color"},
                          Case{"a rating above 1", R"({"template": "cars/good.json", "price": 1, "ownedKey": "K",
                                "description": {"CarName": "A", "Grip": 1.5}})",
                               "Grip"},
                          Case{"no cars", "", "cars"}}) {
        SCOPED_TRACE(c.what);
        Log::Clear();
        Assets::ClearCache();
        // Instance() keeps the catalog it has loaded, so without this reset the second case would
        // still see the result of the first.
        S_AllCars::ResetInstance();
        WriteCatalog(c.cars);
        const S_AllCars& catalog = *S_AllCars::Instance();
        // One bad entry rejects the whole file, and a catalog of one car stands in for it. In the
        // duplicate key case two entries were written, yet the count is still 1.
        EXPECT_EQ(catalog.CarCount(), 1);
        EXPECT_TRUE(Log::Contains("S_AllCars.json"));
        EXPECT_TRUE(Log::Contains(c.named));
    }
}

TEST_F(S_AllCarsTest, TheGamesCatalogHoldsFiveOrMoreDistinctCarsWithinReach) {
    AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
    Assets::ClearCache();
    S_AllCars::ResetInstance();
    const S_AllCars& catalog = *S_AllCars::Instance();
    // A clean load logs nothing, so any line here means that the shipped catalog or one of its car
    // files has a problem.
    EXPECT_TRUE(Log::History().empty()) << Log::History().front().text;
    ASSERT_GE(catalog.CarCount(), 5);
    EXPECT_EQ(catalog.CarPrices[0], 0);
    for (int i = 0; i < catalog.CarCount(); ++i) {
        const S_CarDescription& d = catalog.carDescriptions[static_cast<size_t>(i)];
        // The description and the template come from separate places in the data, so matching
        // names show that the entry points at the right car file. A car file that fails to load
        // would show the stock car's name here.
        EXPECT_EQ(catalog.carTemplates[static_cast<size_t>(i)]->name, d.CarName) << "car " << i << " is its own template";
        EXPECT_NE(catalog.SparkColor(i), glm::vec4(0, 0, 0, 0));
        if (i > 0) {
            // Prices must rise strictly from one car to the next, so two cars at the same price
            // fail too.
            EXPECT_GT(catalog.CarPrices[static_cast<size_t>(i)], catalog.CarPrices[static_cast<size_t>(i - 1)]);
        }
    }
    EXPECT_EQ(catalog.CarColors.size(), catalog.carTemplates.size());
    // Starting cash and the first two levels' rewards buy the first car on sale.
    EXPECT_LT(catalog.CarPrices[1], GameManager::kDefaultCash + 1500 + 1600);
}

// ---- in the game ---------------------------------------------------------------------

class S_AllCarsInGameTest : public test::GameFixture {};

TEST_F(S_AllCarsInGameTest, TooLittleCashOpensTheMessageDialogAndChangesNothing) {
    GameManager::Instance->SetCash(2500);
    S_AllCars catalog = Catalog(2);
    catalog.CarPrices[1] = 2500;
    EXPECT_FALSE(catalog.BuyCar(1, true));
    // FramesUntil() gives a negative number if the dialog has not loaded within 120 frames. The
    // dialog's text is read after that wait because its panel belongs to the loaded scene.
    EXPECT_EQ(FramesUntil([this] { return IsLoaded(BuildIndex::kMessageDialog); }, 120) >= 0, true) << "the message dialog opens";
    EXPECT_EQ(InformationPanel::Instance->Paragraph, "Not Enough Money");
    EXPECT_EQ(InformationPanel::Instance->Heading, "");
    EXPECT_EQ(GameManager::Instance->Cash(), 2500);
    EXPECT_FALSE(catalog.IsCarBought(1));

    // One more unit of cash is enough, and the purchase leaves 2501 - 2500 = 1.
    GameManager::Instance->SetCash(2501);
    EXPECT_TRUE(catalog.BuyCar(1, true));
    EXPECT_EQ(GameManager::Instance->Cash(), 1);
    EXPECT_EQ(catalog.PP_CurrentCar(), 1);
}

}  // namespace
}  // namespace rr
