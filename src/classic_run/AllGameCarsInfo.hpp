#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classic_run/CarRecords.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"

namespace rr {

// The classic car catalog: every classic car with its price, its stats for the classic
// garage and the save-file key of its owned flag; and, in the save file, the selected car
// ("ZUQ_currentCar") and the cars owned. Its prices, records and keys are its own: the
// current garage's catalog never meets them. Car 0 is the starter car.
//
//   {"type": "AllGameCarsInfo",
//    "cars": [{"template": "cars/rookie.json", "price": 0, "ownedKey": "ZUQ_Car0Owned",
//              "carRecord": <CarRecords>}, ...]}
//
// Every owned key begins with "ZUQ_". The arrays below are indexed alike by the car index;
// a car file that cannot be read gets one error line and the stock car in its place.
class AllGameCarsInfo {
public:
    static constexpr const char* kAssetType = "AllGameCarsInfo";
    static constexpr const char* kCurrentCarKey = "ZUQ_currentCar";
    static constexpr const char* kKeyPrefix = "ZUQ_";
    // What a refused cash purchase calls, the classic message dialog's.
    static constexpr const char* kNotEnoughMoneyOperation = "MainInfoPanel.ShowNotEnoughMoney";

    std::vector<std::shared_ptr<const CarTemplate>> carTemplates;
    std::vector<int> CarPrices;
    std::vector<CarRecords> carRecord;
    std::vector<std::string> CarOwnedKeys;

    // Loads "AllGameCarsInfo" on first use. A missing or unusable file gets one error line
    // and a catalog of the stock car alone.
    static const AllGameCarsInfo* Instance();
    // Forgets the cached catalog (tests, or after the resources change).
    static void ResetInstance();

    int CarCount() const { return static_cast<int>(carTemplates.size()); }
    bool IsCarIndex(int index) const { return index >= 0 && index < CarCount(); }

    // The selected car, read from and written to the save file on every access.
    int PP_CurrentCar() const;
    void SetPP_CurrentCar(int index) const;
    // The selected car's template; car 0's, with an error line, for a stored index that
    // names no car (the stored value is kept).
    std::shared_ptr<const CarTemplate> CurrentCarPrefab() const;

    // The owned flag of car `index` is not 0. False for an index that names no car.
    bool IsCarBought(int index) const;
    // Every car from 1 to the last is owned (car 0 is not looked at); true with one car.
    bool AlLCarsBought() const;
    // Without cash: owns the car, the selection stays. With cash: only when the cash is
    // strictly above the price, pays it, owns and selects the car; otherwise the classic
    // "Not Enough Money" dialog and no change. An index that names no car: an error line, false.
    bool BuyCar(int index, bool withCash) const;

    static AllGameCarsInfo FromJson(JsonReader& reader);
};

}  // namespace rr
