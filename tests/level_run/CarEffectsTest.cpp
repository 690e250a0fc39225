// The car's effects in the level as its scene lays them out: each comes when the car does what
// calls for it and goes after, and none of them touches the drive.
#include "level_run/CarEffects.hpp"

#include <gtest/gtest.h>

#include "LevelRunFixture.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/render/QualitySettings.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"

namespace rr::test {
namespace {

class CarEffectsTest : public LevelRunFixture {
protected:
    CarEffects& Effects() const {
        SceneObject* holder = Find("CarEffects");
        EXPECT_NE(holder, nullptr);
        return *holder->GetComponent<CarEffects>();
    }
};

TEST_F(CarEffectsTest, TheBoostBurnsAFlameAtTheExhaustOnlyWhileItIsHeld) {
    StartDriving(0);
    ParticleSystem& flame = *Effects().BoostFlame.Get();
    Car().HoldInputs(DriveInputs{1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    Seconds(0.5f);
    EXPECT_FALSE(flame.IsPlaying());
    Car().HoldInputs(DriveInputs{1.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    Seconds(0.3f);
    EXPECT_TRUE(flame.IsPlaying());
    EXPECT_GT(flame.ParticleCount(), 0u);
    // Behind the car, where its exhaust is.
    const float ahead = glm::dot(flame.Obj().Position() - Car().Obj().Position(), Car().Obj().Forward());
    EXPECT_LT(ahead, -0.5f);
    EXPECT_GT(ahead, -4.0f);
    Car().HoldInputs(DriveInputs{1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    Seconds(0.5f);
    EXPECT_FALSE(flame.IsPlaying());
    EXPECT_EQ(flame.ParticleCount(), 0u) << "the flame's last puffs have burnt out";
}

TEST_F(CarEffectsTest, ASlidingCarMarksTheRoadAndAWreckSmokes) {
    StartDriving(0);
    Car().HoldInputs(DriveInputs{1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    Seconds(2.0f);
    EXPECT_EQ(Effects().SkidMarkCount(), 0) << "driving straight marks nothing";
    Car().HoldInputs(DriveInputs{1.0f, 0.0f, 1.0f, 1.0f, 0.0f});
    Seconds(1.0f);
    EXPECT_GT(Effects().SkidMarkCount(), 0);

    ParticleSystem& smoke = *Effects().WreckSmoke.Get();
    EXPECT_FALSE(smoke.IsPlaying());
    Crash();
    Frames(2);
    EXPECT_TRUE(smoke.IsPlaying());
    Seconds(StuntCar::kWreckToRespawn);
    EXPECT_TRUE(smoke.IsPlaying()) << "the wreck smokes on under the one-more-chance panel";
    const std::uint64_t teleports = Car().TeleportCount();
    ASSERT_GE(FramesUntil([&] { return Car().TeleportCount() != teleports; }, kRunFrameLimit), 0);
    Frames(2);
    EXPECT_FALSE(smoke.IsPlaying()) << "the car put back on the road no longer smokes";
}

// The same drive with the effects at their fullest and with none ends in the same place.
TEST_F(CarEffectsTest, TheEffectsLeaveTheDriveAsItIs) {
    glm::vec3 ends[2];
    for (int run = 0; run < 2; ++run) {
        QualitySettings::Current().preset = run == 0 ? QualityPreset::High : QualityPreset::Medium;
        VehicleSettings::SetUseParticleEffects(run == 0);
        StartDriving(0);
        Car().HoldInputs(DriveInputs{1.0f, 0.0f, 0.4f, 0.6f, 1.0f});
        Seconds(2.5f);
        ends[run] = Car().Obj().Position();
    }
    VehicleSettings::SetUseParticleEffects(true);
    QualitySettings::Reset();
    EXPECT_LT(glm::length(ends[0] - ends[1]), 1e-3f);
}

}  // namespace
}  // namespace rr::test
