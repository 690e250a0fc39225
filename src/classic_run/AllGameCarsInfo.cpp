/*
 * Reads the classic car list, answers questions about the cars by index and carries out purchases.
 * A purchase leaves the catalog itself unchanged: the selection and the owned flags live in the
 * save file, so even BuyCar is const. Instance gives the cached catalog, or one with the stock car
 * alone when the file cannot be used.
 */
#include "classic_run/AllGameCarsInfo.hpp"

#include <set>

#include "platform/assets/CatalogCache.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "profile/CarOwnership.hpp"

namespace rr {
namespace {

// One entry goes into each of the four arrays, since the same index reads them all.
std::shared_ptr<const AllGameCarsInfo> StockCatalog() {
    auto catalog = std::make_shared<AllGameCarsInfo>();
    catalog->carTemplates.push_back(CarOwnership::StockCar());
    catalog->CarPrices.push_back(0);
    CarRecords records;
    records.CarName = CarOwnership::StockCar()->name;
    catalog->carRecord.push_back(records);
    catalog->CarOwnedKeys.push_back("ZUQ_Car0Owned");
    return catalog;
}

// The classic dialog lives in the classic menu's scene; elsewhere the refusal is logged.
void ShowNotEnoughMoney() {
    if (!Operations::Call(AllGameCarsInfo::kNotEnoughMoneyOperation)) Log::Info("Not Enough Money");
}

}  // namespace

// The pointer owns nothing, so it must not be kept across ResetInstance.
const AllGameCarsInfo* AllGameCarsInfo::Instance() {
    return CatalogCache::Get<AllGameCarsInfo>(
               {"classic car catalog", "only the stock car can be driven in the classic game", StockCatalog})
        .get();
}

void AllGameCarsInfo::ResetInstance() { CatalogCache::Reset<AllGameCarsInfo>(); }

int AllGameCarsInfo::PP_CurrentCar() const { return PreferenceStore::GetInt(kCurrentCarKey, 0); }

void AllGameCarsInfo::SetPP_CurrentCar(int index) const { PreferenceStore::SetInt(kCurrentCarKey, index); }

std::shared_ptr<const CarTemplate> AllGameCarsInfo::CurrentCarPrefab() const {
    const int index = PP_CurrentCar();
    if (IsCarIndex(index)) return carTemplates[static_cast<size_t>(index)];
    Log::Error("the selected classic car " + std::to_string(index) + " (save key \"" + kCurrentCarKey +
               "\") is not one of the " + std::to_string(CarCount()) + " cars; driving car 0");
    // Taking the front needs a catalog with at least one car, which both FromJson and StockCatalog
    // provide.
    return carTemplates.front();
}

bool AllGameCarsInfo::IsCarBought(int index) const {
    // The range test must come first, as it guards the index into CarOwnedKeys.
    return IsCarIndex(index) && CarOwnership::IsOwned(CarOwnedKeys[static_cast<size_t>(index)]);
}

bool AllGameCarsInfo::AlLCarsBought() const { return CarOwnership::AllOwnedButTheFirst(CarOwnedKeys); }

bool AllGameCarsInfo::BuyCar(int index, bool withCash) const {
    if (!IsCarIndex(index)) {
        Log::Error("cannot buy classic car " + std::to_string(index) + ": there are " + std::to_string(CarCount()) +
                   " cars");
        return false;
    }
    const size_t i = static_cast<size_t>(index);
    // Declared before Buy and alive until the return, so that the selection below falls inside the
    // batch too.
    PreferenceStore::Batch purchase;  // the price, the car and its selection, saved together
    if (!CarOwnership::Buy(CarOwnedKeys[i], CarPrices[i], withCash, ShowNotEnoughMoney)) return false;
    // A refused purchase has already returned, so the selection never moves to a car that was not
    // bought.
    if (withCash) SetPP_CurrentCar(index);
    return true;
}

AllGameCarsInfo AllGameCarsInfo::FromJson(JsonReader& reader) {
    reader.AllowOnly({"type", "cars"});
    AllGameCarsInfo catalog;
    std::set<std::string> keys;
    reader.Array("cars", [&](JsonReader& car) {
        car.AllowOnly({"template", "price", "ownedKey", "carRecord"});
        const int price = CarOwnership::ReadPrice(car);
        const std::string ownedKey = CarOwnership::ReadOwnedKey(car, keys);
        if (!ownedKey.starts_with(kKeyPrefix))
            car.Field("ownedKey").Fail("\"" + ownedKey + "\" must begin with \"" + kKeyPrefix + "\"");
        // The four arrays are filled in this one callback so that an index means the same car in
        // each; an entry left out of one would shift the cars after it.
        JsonReader records = car.Object("carRecord");
        catalog.carRecord.push_back(CarRecords::FromJson(records));
        catalog.CarPrices.push_back(price);
        catalog.CarOwnedKeys.push_back(ownedKey);
        catalog.carTemplates.push_back(CarOwnership::LoadCar(car));
        // Array collects what the callback returns, but the catalog was filled above, so this
        // value goes unused.
        return 0;
    });
    // An empty list is refused here because CurrentCarPrefab falls back on car 0.
    if (catalog.carTemplates.empty()) reader.Field("cars").Fail("needs at least one car");
    return catalog;
}

}  // namespace rr
