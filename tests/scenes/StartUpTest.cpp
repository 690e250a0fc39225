/*
 * Checks the state the game is in straight after start-up: which scenes are loaded, that the
 * long-lived services exist once in the persistent scene, and how the build's scenes divide into
 * fixed ones and levels. The tests drive nothing themselves, so the fixture must have finished
 * starting the game before a test body runs.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "menus/InformationPanel.hpp"
#include "platform/ui/EventSystem.hpp"
#include "profile/GameManager.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"
#include "support/GameFixture.hpp"

namespace rr {
namespace {

using test::GameFixture;

class StartUpTest : public GameFixture {};

TEST_F(StartUpTest, TheGameStartsAtTheMainMenuOverThePersistentScene) {
    // Compares order as well as content: the persistent scene comes first, and no third scene may
    // be loaded.
    EXPECT_EQ(LoadedScenes(), (std::vector<int>{BuildIndex::kPersistent, BuildIndex::kMainMenu}));
    EXPECT_EQ(world->ActiveScene()->BuildIndex(), BuildIndex::kMainMenu);
    EXPECT_EQ(Text("Title"), "RAMP RUSH");
    EXPECT_EQ(VehicleSettings::Controller(), ControllerType::Mobile);  // on-screen driving controls
}

TEST_F(StartUpTest, EveryLongLivedServiceIsAliveOnce) {
    EXPECT_EQ(world->FindComponents<GameManager>(true).size(), 1u);
    EXPECT_EQ(world->FindComponents<LoadingManager>(true).size(), 1u);
    EXPECT_EQ(world->FindComponents<InformationPanel>(true).size(), 1u);
    EXPECT_EQ(world->FindComponents<EventSystem>(true).size(), 1u);
    EXPECT_EQ(world->FindComponents<SoundManager>(true).size(), 1u);
    for (Component* instance : std::vector<Component*>{GameManager::Instance, LoadingManager::Instance,
                                                       InformationPanel::Instance, EventSystem::Instance,
                                                       SoundManager::Instance}) {
        // Fatal, because the next line goes through the pointer.
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->Obj().GetScene()->BuildIndex(), BuildIndex::kPersistent);
    }
}

TEST_F(StartUpTest, TheBuildCountsItsLevelsAfterTheFixedScenes) {
    // Five scenes are fixed and the rest are levels, so a build of 15 scenes must report 10.
    EXPECT_EQ(S_AllLevels::Instance()->TotalLevels(), world->SceneCountInBuild() - 5);
    EXPECT_GE(world->SceneCountInBuild(), 5);
}

}  // namespace
}  // namespace rr
