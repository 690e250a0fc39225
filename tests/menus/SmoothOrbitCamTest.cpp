#include "menus/SmoothOrbitCam.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "menus/GarageFixture.hpp"
#include "platform/ui/Input.hpp"

namespace rr {
namespace {

using test::GarageFixture;

class SmoothOrbitCamTest : public GarageFixture {
protected:
    SmoothOrbitCam& Cam() { return *SmoothOrbitCam::Instance; }
    glm::vec3 Pivot() { return Cam().target.Get()->Position() + Cam().targetOffset + Cam().TargetPan(); }

    // One finger from `from`, moved by `step` a frame for `frames` frames, then lifted.
    void Drag(glm::vec2 from, glm::vec2 step, int frames, bool lift = true) {
        Input::BeginTouch(0, from);
        Frame();
        glm::vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at += step;
            Input::MoveTouch(0, at);
            Frame();
        }
        if (lift) {
            Input::EndTouch(0, at);
            Frame();
        }
    }
    // A spot of the screen with no control on it (the middle, where the car stands).
    static constexpr glm::vec2 kOpenSpot{640.0f, 300.0f};
};

TEST_F(SmoothOrbitCamTest, TheCameraLooksAtTheCarFromItsDistance) {
    Seconds(1.0);
    const glm::vec3 position = Cam().Obj().Position();
    EXPECT_NEAR(glm::length(Pivot() - position), Cam().CurrentDistance(), 1e-3f);
    EXPECT_GT(glm::dot(Cam().Obj().Forward(), glm::normalize(Pivot() - position)), 0.999f);
    EXPECT_GT(position.y, Pivot().y) << "the camera looks down on the car";
}

TEST_F(SmoothOrbitCamTest, AFingerOrbitsAndTheViewEasesAfterIt) {
    const float yaw = Cam().Yaw();
    Drag(kOpenSpot, {10.0f, 0.0f}, 10, /*lift=*/false);
    const float wanted = Cam().TargetYaw();
    EXPECT_NEAR(wanted, yaw - 10 * 10.0f * Cam().xSpeed, 1.0f);
    EXPECT_NE(Cam().Yaw(), wanted) << "the view glides, it does not jump";
    Seconds(1.5);
    EXPECT_NEAR(Cam().Yaw(), wanted, 0.5f);
    Input::EndTouch(0, kOpenSpot);
    Frame();
}

TEST_F(SmoothOrbitCamTest, PitchAndZoomStayWithinTheirLimits) {
    Drag(kOpenSpot, {0.0f, 40.0f}, 20);
    EXPECT_FLOAT_EQ(Cam().TargetPitch(), Cam().yMaxLimit);
    Drag(kOpenSpot, {0.0f, -40.0f}, 40);
    EXPECT_FLOAT_EQ(Cam().TargetPitch(), Cam().yMinLimit);
    for (int i = 0; i < 50; ++i) {
        Input::AddWheelDelta({0.0f, 1.0f});
        Frame();
    }
    EXPECT_FLOAT_EQ(Cam().TargetDistance(), Cam().minDistance);
    for (int i = 0; i < 50; ++i) {
        Input::AddWheelDelta({0.0f, -1.0f});
        Frame();
    }
    EXPECT_FLOAT_EQ(Cam().TargetDistance(), Cam().maxDistance);
}

TEST_F(SmoothOrbitCamTest, APinchZoomsAndTwoFingersPanNoFurtherThanTheLimit) {
    Input::BeginTouch(0, {600.0f, 300.0f});
    Input::BeginTouch(1, {700.0f, 300.0f});
    Frame();
    const float distance = Cam().TargetDistance();
    for (int i = 1; i <= 10; ++i) {
        Input::MoveTouch(0, {600.0f - 10.0f * i, 300.0f + 30.0f * i});
        Input::MoveTouch(1, {700.0f + 10.0f * i, 300.0f + 30.0f * i});
        Frame();
    }
    EXPECT_LT(Cam().TargetDistance(), distance) << "spreading the fingers zooms in";
    EXPECT_GT(glm::length(Cam().TargetPan()), 0.0f);
    EXPECT_LE(glm::length(Cam().TargetPan()), Cam().maxPan + 1e-4f);
}

TEST_F(SmoothOrbitCamTest, LeftAloneItOrbitsByItself) {
    Drag(kOpenSpot, {5.0f, 0.0f}, 3);
    const float yaw = Cam().TargetYaw();
    Seconds(Cam().autoOrbitDelay - 0.5);
    EXPECT_FLOAT_EQ(Cam().TargetYaw(), yaw);
    Seconds(2.0);
    EXPECT_GT(Cam().TargetYaw(), yaw);
}

}  // namespace
}  // namespace rr
