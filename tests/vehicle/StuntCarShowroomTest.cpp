/*
 * Builds each catalog car as a child of its own stand in the menu scene, lets two seconds pass and
 * checks that none has moved, made a sound or revved, and that the brake lights are at full
 * intensity. The fixture answers the menu question through the static
 * SoundManager::MainMenuPresent hook for as long as a test runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.hpp"
#include "loading/BuildIndex.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/vehicle_kit/BrakeLight.hpp"
#include "profile/S_AllCars.hpp"
#include "support/GameFixture.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr::test {
namespace {

// The garage's way of showing a car: built from the catalog into the menu scene while the
// main menu is there, on a stand with no floor beneath it.
class StuntCarShowroomTest : public GameFixture {
protected:
    // The hook is in place before the game boots and reads menuPresent at each call, so a later
    // change of the field takes effect.
    void BeforeBoot() override {
        SoundManager::MainMenuPresent = [this] { return menuPresent; };
    }
    // The hook captures this and is static, so it must be cleared before the fixture goes away.
    void TearDown() override { SoundManager::MainMenuPresent = nullptr; }

    bool menuPresent = true;
};

TEST_F(StuntCarShowroomTest, EveryCatalogCarShownInTheMenuStaysStillSilentAndLit) {
    Scene* menu = world->SceneByBuildIndex(BuildIndex::kMainMenu);
    ASSERT_NE(menu, nullptr);
    const S_AllCars& catalog = *S_AllCars::Instance();
    std::vector<StuntCar*> shown;
    for (int i = 0; i < catalog.CarCount(); ++i) {
        SceneObject& stand = menu->CreateObject("CarStand" + std::to_string(i));
        stand.SetPosition({8.0f * static_cast<float>(i), 2.0f, -10.0f});
        SceneObject& car = world->Instantiate(StuntCar::MakeTemplate(catalog.CarPrefab(i)), &stand);
        shown.push_back(car.GetComponent<StuntCar>());
    }
    // Only the first car gets the smoke preview, which must not make it rev or move either.
    shown.front()->PreviewSmokeParticle(true);
    Seconds(0.5);
    shown.front()->PreviewSmokeParticle(false);
    Seconds(1.5);

    for (StuntCar* car : shown) {
        SCOPED_TRACE(car->Template().name);
        const SceneObject& object = car->Obj();
        // The car is a child of its stand, so a local height of 0 means it has not dropped.
        EXPECT_NEAR(object.LocalPosition().y, 0.0f, 1e-4f) << "it stays on its stand";
        EXPECT_EQ(object.Find("Exhaust"), nullptr);
        EXPECT_FALSE(car->allAudioSources.Get()->ActiveSelf());
        EXPECT_FLOAT_EQ(car->engineRPM, 0.0f);
        for (const BrakeLight* light : object.GetComponentsInChildren<BrakeLight>(true))
            EXPECT_FLOAT_EQ(light->intensity, light->maxLightIntensity);
    }
    for (const LogLine& line : Log::History()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace rr::test
