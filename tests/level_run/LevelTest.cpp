#include "level_run/Level.hpp"

#include <gtest/gtest.h>

#include "LevelRunFixture.hpp"

namespace rr {
namespace {

class LevelTest : public test::LevelRunFixture {};

TEST_F(LevelTest, HoldsTheCarAtItsSpawnPointInTheLevelsSceneAndFillsTheTripledReward) {
    StartLevel(3);
    const Level& level = LevelData();
    EXPECT_EQ(level.CurrentSpawnPoint.Get(), level.SpawnPoint.Get());
    EXPECT_TRUE(Car().Body().IsKinematic());
    EXPECT_EQ(Car().Obj().GetScene(), world->SceneByBuildIndex(S_AllLevels::BuildIndexOfLevel(3)));
    EXPECT_LT(glm::length(Car().Obj().Position() - level.SpawnPoint.Get()->Position()), 0.01f);
    // Level 4 pays 1,800: the video offers three times that.
    ASSERT_EQ(level.LevelReward, 1800);
    EXPECT_EQ(Text("TrippledRewardText"), "5,400");
    EXPECT_EQ(Text("TrippleRewardAdButtonText"), "5,400");
}

struct CarCase {
    int storedCar;
    int drivenCar;
    bool logged;
};

TEST_F(LevelTest, TheSelectedCarIsDrivenAndAStoredCarThatIsNoneFallsBackToTheFirst) {
    const CarCase cases[] = {{0, 0, false}, {2, 2, false}, {99, 0, true}, {-1, 0, true}};
    for (const CarCase& c : cases) {
        SCOPED_TRACE("stored car " + std::to_string(c.storedCar));
        // The menu's garage puts a stored car that is not owned back to car 0, so the stored
        // value is written on the way out of the menu, where only the level can catch it.
        LeaveLevel();
        S_AllCars::Instance()->SetPP_CurrentCar(c.storedCar);
        Log::Clear();
        StartLevel(0);
        EXPECT_EQ(Car().TemplatePtr(), S_AllCars::Instance()->carTemplates[static_cast<size_t>(c.drivenCar)]);
        bool logged = false;
        for (const LogLine& line : Log::History())
            logged = logged || (line.level == LogLevel::Error && line.text.find("driving car 0") != std::string::npos);
        EXPECT_EQ(logged, c.logged);
    }
}

}  // namespace
}  // namespace rr
