/*
 * Reads the car catalog from JSON, answers lookups by car index and carries out purchases.
 * FromJson fills parallel arrays that the lookups read, while the selected car and the owned flags
 * live in the PreferenceStore, which is why even the setters and BuyCar are const. The ownership
 * rules and the payment are left to CarOwnership; this code checks the index first and selects the
 * car after a cash purchase.
 */
#include "profile/S_AllCars.hpp"

#include <set>

#include "menus/InformationPanel.hpp"
#include "platform/assets/CatalogCache.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "profile/CarOwnership.hpp"

namespace rr {
namespace {

constexpr glm::vec4 kDefaultSparkColor = S_AllCars::kDefaultSparkColor;

std::shared_ptr<const CarTemplate> StockCar() { return CarOwnership::StockCar(); }

// A catalog of the stock car alone, so a game without its car list can still be driven.
std::shared_ptr<const S_AllCars> StockCatalog() {
    // Puts one entry in each parallel array, so a lookup of index 0 works in this catalog just as
    // in a loaded one.
    auto catalog = std::make_shared<S_AllCars>();
    catalog->carTemplates.push_back(StockCar());
    catalog->CarPrices.push_back(0);
    S_CarDescription description;
    description.CarName = StockCar()->name;
    catalog->carDescriptions.push_back(description);
    catalog->CarOwnedKeys.push_back("Car0Owned");
    catalog->CarColors.push_back(kDefaultSparkColor);
    return catalog;
}

// A car without a colour gets the default; one that is given must have four components, and both 0
// and 1 are allowed values.
glm::vec4 ReadColor(const JsonReader& car) {
    if (!car.Has("color")) return kDefaultSparkColor;
    const JsonReader field = car.Field("color");
    const std::vector<float> rgba = field.AsArray([](JsonReader& v) {
        const float c = v.AsFloat();
        if (c < 0.0f || c > 1.0f) v.Fail("must lie between 0 and 1");
        return c;
    });
    // Has to come before the indexing below, which reads four entries.
    if (rgba.size() != 4) field.Fail("expected 4 numbers (red, green, blue, alpha), got " + std::to_string(rgba.size()));
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Handed to CarOwnership::Buy as the callback for too little cash. Where no InformationPanel is
// alive, the message goes to the log instead.
void ShowNotEnoughMoney() {
    if (InformationPanel* panel = InformationPanel::Instance)
        panel->NotEnoughMoney();
    else
        Log::Info("Not Enough Money");
}

}  // namespace

const S_AllCars* S_AllCars::Instance() {
    // The raw pointer does not keep the catalog alive, so fetch it anew after ResetInstance rather
    // than holding on to it.
    return CatalogCache::Get<S_AllCars>({"car catalog", "only the stock car can be driven", StockCatalog}).get();
}

void S_AllCars::ResetInstance() { CatalogCache::Reset<S_AllCars>(); }

// A save without the key selects car 0.
int S_AllCars::PP_CurrentCar() const { return PreferenceStore::GetInt(kCurrentCarKey, 0); }

void S_AllCars::SetPP_CurrentCar(int index) const { PreferenceStore::SetInt(kCurrentCarKey, index); }

std::shared_ptr<const CarTemplate> S_AllCars::CurrentCarPrefab() const {
    const int index = PP_CurrentCar();
    if (IsCarIndex(index)) return carTemplates[static_cast<size_t>(index)];
    Log::Error("the selected car " + std::to_string(index) + " (save key \"" + kCurrentCarKey + "\") is not one of the " +
               std::to_string(CarCount()) + " cars; driving car 0");
    // front() needs at least one car, which holds because FromJson rejects an empty list and
    // StockCatalog adds one.
    return carTemplates.front();
}

std::shared_ptr<const CarTemplate> S_AllCars::CarPrefab(int index) const {
    if (IsCarIndex(index)) return carTemplates[static_cast<size_t>(index)];
    Log::Error("car " + std::to_string(index) + " is not one of the " + std::to_string(CarCount()) + " cars; using car 0");
    return carTemplates.front();
}

glm::vec4 S_AllCars::SparkColor(int index) const {
    if (index < 0 || index >= static_cast<int>(CarColors.size())) return kDefaultSparkColor;
    return CarColors[static_cast<size_t>(index)];
}

bool S_AllCars::IsCarBought(int index) const {
    if (!IsCarIndex(index)) return false;
    // The index was checked against carTemplates, so a catalog made in code needs an owned key for
    // each of its templates.
    return CarOwnership::IsOwned(CarOwnedKeys[static_cast<size_t>(index)]);
}

bool S_AllCars::AlLCarsBought() const { return CarOwnership::AllOwnedButTheFirst(CarOwnedKeys); }

bool S_AllCars::BuyCar(int index, bool withCash) const {
    if (!IsCarIndex(index)) {
        Log::Error("cannot buy car " + std::to_string(index) + ": there are " + std::to_string(CarCount()) + " cars");
        return false;
    }
    const size_t i = static_cast<size_t>(index);
    PreferenceStore::Batch purchase;  // the price, the car and its selection, saved together
    // The batch is already open here, so it covers what Buy writes as well as the selection below.
    // A refused purchase leaves before the selection is touched.
    if (!CarOwnership::Buy(CarOwnedKeys[i], CarPrices[i], withCash, ShowNotEnoughMoney)) return false;
    if (withCash) SetPP_CurrentCar(index);
    return true;
}

S_AllCars S_AllCars::FromJson(JsonReader& reader) {
    reader.AllowOnly({"type", "cars"});
    S_AllCars catalog;
    // Declared outside the lambda so that ReadOwnedKey gets the same set for each car in the list.
    std::set<std::string> keys;
    reader.Array("cars", [&](JsonReader& car) {
        car.AllowOnly({"template", "price", "ownedKey", "color", "description"});
        const int price = CarOwnership::ReadPrice(car);
        const std::string ownedKey = CarOwnership::ReadOwnedKey(car, keys);
        JsonReader description = car.Object("description");
        // Each car adds exactly one entry to each of the five arrays, which keeps them aligned:
        // the second car in the file is index 1 in all of them. A new per-car array must be filled
        // here and in StockCatalog too.
        catalog.carDescriptions.push_back(S_CarDescription::FromJson(description));
        catalog.CarPrices.push_back(price);
        catalog.CarOwnedKeys.push_back(ownedKey);
        catalog.CarColors.push_back(ReadColor(car));
        catalog.carTemplates.push_back(CarOwnership::LoadCar(car));
        return 0;
    });
    if (catalog.carTemplates.empty()) reader.Field("cars").Fail("needs at least one car");
    return catalog;
}

}  // namespace rr
