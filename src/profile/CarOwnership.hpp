#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/JsonReader.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"

namespace rr {

// What the two car catalogs (the current one and the classic one) share: how a car entry of
// a catalog file is read, how an owned flag is read, and the buying rule.
class CarOwnership {
public:
    // The kit's stock car, one shared template.
    static std::shared_ptr<const CarTemplate> StockCar();
    // The car file an entry names under "template"; one that cannot be read gets one error
    // line and the stock car in its place, so the car keeps its index.
    static std::shared_ptr<const CarTemplate> LoadCar(const JsonReader& entry);
    // An entry's "price", which must not be negative.
    static int ReadPrice(const JsonReader& entry);
    // An entry's "ownedKey", which must not be empty nor the key of an earlier car
    // (`earlierKeys` collects them).
    static std::string ReadOwnedKey(const JsonReader& entry, std::set<std::string>& earlierKeys);

    // The int stored under the key (default 0) is not 0.
    static bool IsOwned(const std::string& ownedKey);
    // Every key but the first is owned (the starter car is not looked at); true for one key.
    static bool AllOwnedButTheFirst(const std::vector<std::string>& ownedKeys);
    // Without cash: stores 1 under the key, true. With cash: only when the cash is strictly
    // above the price does it pay the price (through GameManager while one lives) and store
    // 1, true; otherwise it calls `notEnoughMoney` and changes nothing, false.
    static bool Buy(const std::string& ownedKey, int price, bool withCash, void (*notEnoughMoney)());
};

}  // namespace rr
