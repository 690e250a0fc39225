#include "classic_run/AllGameCarsInfo.hpp"

#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "profile/GameManager.hpp"
#include "profile/S_AllCars.hpp"

namespace rr {
namespace {

thread_local std::shared_ptr<const AllGameCarsInfo> cached;

std::shared_ptr<const AllGameCarsInfo> Make() {
    const S_AllCars& current = *S_AllCars::Instance();
    auto catalog = std::make_shared<AllGameCarsInfo>();
    for (int i = 0; i < current.CarCount(); ++i) {
        const auto index = static_cast<size_t>(i);
        catalog->carTemplates.push_back(current.carTemplates[index]);
        catalog->CarPrices.push_back(current.CarPrices[index]);
        CarRecords record;
        static_cast<S_CarDescription&>(record) = current.carDescriptions[index];
        catalog->carRecord.push_back(record);
        catalog->CarOwnedKeys.push_back("ZUQ_Car" + std::to_string(i) + "Owned");
    }
    return catalog;
}

}  // namespace

const AllGameCarsInfo* AllGameCarsInfo::Instance() {
    if (!cached) cached = Make();
    return cached.get();
}

void AllGameCarsInfo::ResetInstance() { cached.reset(); }

int AllGameCarsInfo::PP_CurrentCar() const { return PreferenceStore::GetInt(kCurrentCarKey, 0); }

void AllGameCarsInfo::SetPP_CurrentCar(int index) const { PreferenceStore::SetInt(kCurrentCarKey, index); }

bool AllGameCarsInfo::IsCarBought(int index) const {
    return IsCarIndex(index) && PreferenceStore::GetInt(CarOwnedKeys[static_cast<size_t>(index)], 0) != 0;
}

bool AllGameCarsInfo::AlLCarsBought() const {
    for (int i = 1; i < CarCount(); ++i)
        if (!IsCarBought(i)) return false;
    return true;
}

bool AllGameCarsInfo::BuyCar(int index, bool withCash) const {
    if (!IsCarIndex(index)) return false;
    const std::string& key = CarOwnedKeys[static_cast<size_t>(index)];
    if (!withCash) {
        PreferenceStore::SetInt(key, 1);
        return true;
    }
    GameManager* manager = GameManager::Instance;
    const int cash = manager ? manager->Cash() : PreferenceStore::GetInt(GameManager::kCashKey, GameManager::kDefaultCash);
    const int price = CarPrices[static_cast<size_t>(index)];
    if (cash <= price) {
        Log::Info("Not Enough Money");
        return false;
    }
    if (manager) manager->SetCash(cash - price);
    else PreferenceStore::SetInt(GameManager::kCashKey, cash - price);
    PreferenceStore::SetInt(key, 1);
    SetPP_CurrentCar(index);
    return true;
}

}  // namespace rr
