#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classic_run/CarRecords.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"

namespace rr {

// Stand-in until the classic catalogs land: the classic car catalog, made from the current
// one's cars under "ZUQ_" owned keys.
class AllGameCarsInfo {
public:
    static constexpr const char* kCurrentCarKey = "ZUQ_currentCar";

    std::vector<std::shared_ptr<const CarTemplate>> carTemplates;
    std::vector<int> CarPrices;
    std::vector<CarRecords> carRecord;
    std::vector<std::string> CarOwnedKeys;

    static const AllGameCarsInfo* Instance();
    static void ResetInstance();

    int CarCount() const { return static_cast<int>(carTemplates.size()); }
    bool IsCarIndex(int index) const { return index >= 0 && index < CarCount(); }
    int PP_CurrentCar() const;
    void SetPP_CurrentCar(int index) const;
    bool IsCarBought(int index) const;
    bool AlLCarsBought() const;
    bool BuyCar(int index, bool withCash) const;
};

}  // namespace rr
