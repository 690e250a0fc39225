#pragma once

#include <string>

#include "menus/GaragePanel.hpp"
#include "menus/MainMenu.hpp"
#include "menus/StorePanel.hpp"
#include "platform/core/SceneObject.hpp"
#include "profile/GameManager.hpp"
#include "profile/S_AllCars.hpp"
#include "support/GameFixture.hpp"

namespace rr::test {

// The game booted to its menu (privacy notice accepted before), with the garage, the store
// and the showroom, on the real car catalog.
class GarageFixture : public GameFixture {
protected:
    static constexpr const char* kPrivacyKey = "privacyPolicy";
    GarageFixture() { S_AllCars::ResetInstance(); }

    void BeforeBoot() override { PreferenceStore::SetInt(kPrivacyKey, 1); }
    // A fresh save file, as after a new install whose player has accepted the notice.
    void ResetSave() {
        PreferenceStore::Open(":memory:");
        BeforeBoot();
    }
    void SetUp() override {
        GameFixture::SetUp();
        Frame();
    }

    // What the main menu does when it starts.
    void RefreshMenu() {
        MainMenu::Instance->InitMainMenu();
        Frame();
    }

    GaragePanel& Garage() { return *GaragePanel::Instance; }
    StorePanel& Store() { return *StorePanel::Get(); }
    const S_AllCars& Cars() { return *S_AllCars::Instance(); }
    int CarCount() { return Cars().CarCount(); }

    void Own(int car) { PreferenceStore::SetInt(Cars().CarOwnedKeys[static_cast<size_t>(car)], 1); }
    void SetCash(int cash) { GameManager::Instance->SetCash(cash); }
    int Cash() { return GameManager::Instance->Cash(); }
    int Price(int car) { return Cars().CarPrices[static_cast<size_t>(car)]; }

    bool Shown(const std::string& name) {
        SceneObject* object = Find(name);
        if (!object) ADD_FAILURE() << "no object named " << name;
        return object && object->ActiveInHierarchy();
    }
    // The display models that are on, by car index.
    std::vector<int> ModelsShown() {
        std::vector<int> shown;
        for (size_t i = 0; i < Garage().Cars.size(); ++i) {
            SceneObject* model = Garage().Cars[i].Get();
            if (model && model->ActiveSelf()) shown.push_back(static_cast<int>(i));
        }
        return shown;
    }
    void Call(const std::string& operation) { ASSERT_EQ(Operations::Call(operation).message(), ""); }
};

}  // namespace rr::test
