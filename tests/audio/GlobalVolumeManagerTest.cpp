/*
 * Checks how the manager is found through its static Instance: it looks among the loaded scenes,
 * sticks with the one it found, and moves on when that one is destroyed.
 */
#include "audio/GlobalVolumeManager.hpp"

#include <gtest/gtest.h>

#include "platform/core/World.hpp"

using namespace rr;

namespace {

class GlobalVolumeManagerTest : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("gameplay");
};

TEST_F(GlobalVolumeManagerTest, AbsentUntilOneIsInALoadedScene) {
    // An early lookup that finds nothing must not be remembered as the answer; the one added next
    // is found.
    EXPECT_EQ(GlobalVolumeManager::Instance(), nullptr);
    auto& manager = scene.CreateObject("Gameplay").AddComponent<GlobalVolumeManager>();
    EXPECT_EQ(GlobalVolumeManager::Instance(), &manager);
}

TEST_F(GlobalVolumeManagerTest, KeepsTheOneFoundUntilItIsDestroyed) {
    SceneObject& first = scene.CreateObject("First");
    first.AddComponent<GlobalVolumeManager>();
    ASSERT_EQ(GlobalVolumeManager::Instance(), first.GetComponent<GlobalVolumeManager>());
    SceneObject& second = scene.CreateObject("Second");
    second.AddComponent<GlobalVolumeManager>();
    EXPECT_EQ(GlobalVolumeManager::Instance(), first.GetComponent<GlobalVolumeManager>());

    world.Destroy(first);
    // Destroy takes effect during the tick, so the lookup is checked only after a frame has run.
    world.Tick(1.0 / 60);
    EXPECT_EQ(GlobalVolumeManager::Instance(), second.GetComponent<GlobalVolumeManager>());
    world.Destroy(second);
    world.Tick(1.0 / 60);
    EXPECT_EQ(GlobalVolumeManager::Instance(), nullptr);
}

}  // namespace
