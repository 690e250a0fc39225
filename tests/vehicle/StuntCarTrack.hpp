#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/SoundManager.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr::test {

// A headless world with real Bullet physics and flat ground (top at y = 0, 3 km square),
// on which the game's cars are spawned as the player's car. The menu, the classic sound
// setting and the operations start empty for each test.
struct StuntCarTrack {
    StuntCarTrack() {
        Log::Clear();
        Operations::Clear();
        PreferenceStore::Open(":memory:");
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        Assets::ClearCache();
        VehicleSettings::Reset();
        SoundManager::MainMenuPresent = nullptr;
        StuntCar::ClassicSoundSetting = nullptr;
        world.SetPhysics(std::make_unique<PhysicsWorld>());
        SceneObject& ground = scene.CreateObject("Ground");
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>(glm::vec3(3000, 1, 3000));
    }
    ~StuntCarTrack() {
        SoundManager::MainMenuPresent = nullptr;
        StuntCar::ClassicSoundSetting = nullptr;
        PreferenceStore::Close();
    }

    static std::shared_ptr<const CarTemplate> Car(const std::string& file = "cars/rookie.json") {
        return CarTemplate::Load(file);
    }

    StuntCar& Spawn(std::shared_ptr<const CarTemplate> car = Car(), glm::vec3 at = {0, 0.05f, 0},
                    glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        CarController& spawned = VehicleSceneManager::SpawnPlayerVehicle(StuntCar::MakeTemplate(std::move(car)), at, rotation);
        return dynamic_cast<StuntCar&>(spawned);
    }

    SceneObject& Wall(const std::string& name, glm::vec3 center, glm::vec3 size) {
        SceneObject& wall = scene.CreateObject(name);
        wall.SetPosition(center);
        wall.AddComponent<BoxCollider>(size);
        return wall;
    }

    // Whole physics steps (one frame each).
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Tick(Clock::kFixedDelta);
    }
    void Seconds(float s) { Steps(static_cast<int>(s / Clock::kFixedDelta + 0.5f)); }
    // Steps until `done` holds, at most `limit` seconds; the seconds it took, or -1.
    template <class Pred>
    float SecondsUntil(Pred done, float limit) {
        for (int i = 0; i * Clock::kFixedDelta < limit; ++i) {
            if (done()) return static_cast<float>(i) * Clock::kFixedDelta;
            Steps(1);
        }
        return -1.0f;
    }

    World world;
    Scene& scene = world.CreateScene("track");
};

class StuntCarFixture : public ::testing::Test, public StuntCarTrack {};

}  // namespace rr::test
