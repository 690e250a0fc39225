/*
 * Repeats untimed loads of the main menu to check that the persistent scene and its one game
 * manager are built once.
 */
#include "loading/BuildIndex.hpp"
#include "loading/LoadingDetails.hpp"

#include <gtest/gtest.h>

#include "LoaderFixture.hpp"
#include "profile/GameManager.hpp"

namespace rr {
namespace {

using test::LoaderFixture;

class LoadingDetailsTest : public LoaderFixture {};

TEST_F(LoadingDetailsTest, ThePersistentSceneIsBroughtInOnceARun) {
    for (int request = 0; request < 3; ++request) {
        LoadingManager::Instance->LoadScene(BuildIndex::kMainMenu, false, false, false);
        ASSERT_GT(FramesUntilLoaded(), 0);
    }
    // Start-up's load and the three requests each build the loading scene: 1 + 3 = 4.
    EXPECT_EQ(Builds(BuildIndex::kLoading), 4);
    EXPECT_EQ(Builds(BuildIndex::kPersistent), 1);
    EXPECT_EQ(world->FindComponents<GameManager>(true).size(), 1u);
    EXPECT_FALSE(LoadingDetails::firstTime());
}

}  // namespace
}  // namespace rr
