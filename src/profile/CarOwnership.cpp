/*
 * Reads and checks the car entries of a catalog, and tracks ownership and cash in the preference
 * store. A car is owned once a nonzero int is stored under its key, and a purchase writes that
 * flag after any payment. Cash goes through the GameManager when there is one and straight to the
 * store otherwise, under the same key, so both ways see one balance.
 */
#include "profile/CarOwnership.hpp"

#include <exception>

#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "profile/GameManager.hpp"

namespace rr {
namespace {

int CashNow() {
    if (const GameManager* manager = GameManager::Instance) return manager->Cash();
    return PreferenceStore::GetInt(GameManager::kCashKey, GameManager::kDefaultCash);
}

// The manager's setter also refreshes the top bar's cash label, which a direct write would not do.
void SetCashNow(int value) {
    if (GameManager* manager = GameManager::Instance)
        manager->SetCash(value);
    else
        PreferenceStore::SetInt(GameManager::kCashKey, value);
}

}  // namespace

std::shared_ptr<const CarTemplate> CarOwnership::StockCar() {
    // Built on the first call and shared afterwards; the template is const, so no holder can alter
    // it for the others.
    static const auto stock = std::make_shared<const CarTemplate>(CarTemplate::Stock());
    return stock;
}

std::shared_ptr<const CarTemplate> CarOwnership::LoadCar(const JsonReader& entry) {
    // Read outside the try: only a failure to load the named file is replaced by the stock car,
    // not a failure to read the name.
    const std::string file = entry.String("template");
    try {
        return CarTemplate::Load(file);
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + " (" + entry.File() + ", " + entry.Path() + ".template); the stock car stands in");
        return StockCar();
    }
}

int CarOwnership::ReadPrice(const JsonReader& entry) {
    const int price = entry.Int("price");
    if (price < 0) entry.Field("price").Fail("must not be negative");
    return price;
}

std::string CarOwnership::ReadOwnedKey(const JsonReader& entry, std::set<std::string>& earlierKeys) {
    const std::string ownedKey = entry.String("ownedKey");
    if (ownedKey.empty()) entry.Field("ownedKey").Fail("must not be empty");
    // insert reports false in second when the key is already there. Pass the same set for all
    // entries of a catalog, or duplicates go unnoticed.
    if (!earlierKeys.insert(ownedKey).second)
        entry.Field("ownedKey").Fail("\"" + ownedKey + "\" is the key of an earlier car too");
    return ownedKey;
}

bool CarOwnership::IsOwned(const std::string& ownedKey) { return PreferenceStore::GetInt(ownedKey, 0) != 0; }

bool CarOwnership::AllOwnedButTheFirst(const std::vector<std::string>& ownedKeys) {
    // Starts at 1 to skip the starter car, so an empty list gives true as well.
    for (size_t i = 1; i < ownedKeys.size(); ++i)
        if (!IsOwned(ownedKeys[i])) return false;
    return true;
}

bool CarOwnership::Buy(const std::string& ownedKey, int price, bool withCash, void (*notEnoughMoney)()) {
    // This path ignores the price and never calls notEnoughMoney.
    if (!withCash) {
        PreferenceStore::SetInt(ownedKey, 1);
        return true;
    }
    // With a price of 5000, a balance of 5000 is refused and 5001 buys the car and leaves 1.
    const int cash = CashNow();
    // Strictly more than the price: a purchase always leaves some cash.
    if (cash <= price) {
        notEnoughMoney();
        return false;
    }
    SetCashNow(cash - price);
    PreferenceStore::SetInt(ownedKey, 1);
    return true;
}

}  // namespace rr
