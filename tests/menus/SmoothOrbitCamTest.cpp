/*
 * Drives the garage's orbit camera with simulated touches and wheel steps, and checks the view,
 * its limits, its tuning and which panels step aside during a drag. Input changes the target
 * values, and the view itself glides after them over later frames. So the tests read targets
 * straight after the input, but give the view some seconds before they compare it. Each simulated
 * step is followed by a frame in which the camera can take it in.
 */
#include "menus/SmoothOrbitCam.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "menus/GarageFixture.hpp"
#include "platform/assets/AssetError.hpp"
#include "menus/BackStack.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiLayout.hpp"

namespace rr {
namespace {

using test::GarageFixture;

class SmoothOrbitCamTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        // The garage must be the open panel before a test starts, since the drag tests check how
        // it hides and returns.
        Call("GaragePanel.OpenPanel");
        Frame();
    }
    SmoothOrbitCam& Cam() { return *SmoothOrbitCam::Instance; }
    // The point the camera looks at: the car's position plus a fixed offset plus the pan. It uses
    // the pan being aimed for, so it fits the view once the camera has come to rest.
    glm::vec3 Pivot() { return Cam().target.Get()->Position() + Cam().targetOffset + Cam().TargetPan(); }

    // One finger from `from`, moved by `step` a frame for `frames` frames, then lifted.
    void Drag(glm::vec2 from, glm::vec2 step, int frames, bool lift = true) {
        // The press gets a frame of its own, so the camera sees a finger at rest before it sees
        // one that moves.
        Input::BeginTouch(0, from);
        Frame();
        glm::vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            // The steps add up: 10 frames of 10 pixels carry the finger 100 pixels. With `lift`
            // false it stays down, so the state during the drag can be checked, and the caller
            // must end the touch.
            at += step;
            Input::MoveTouch(0, at);
            Frame();
        }
        if (lift) {
            Input::EndTouch(0, at);
            Frame();
        }
    }
    glm::vec2 ScreenCentreOf(const std::string& name) {
        SceneObject* object = Find(name);
        EXPECT_NE(object, nullptr) << name;
        // When the object or its rectangle is missing, the open spot is returned in its place.
        const auto rect = object ? UiLayout::ScreenRect(*object, Input::ScreenSize()) : std::nullopt;
        return rect ? rect->Center() : kOpenSpot;
    }
    // A spot of the screen with no control on it (the middle, where the car stands).
    static constexpr glm::vec2 kOpenSpot{640.0f, 300.0f};
};

class GarageDragTest : public SmoothOrbitCamTest {
protected:
    SceneObject& GaragePanelObject() { return *Garage().Panel(); }
    SceneObject& BackButton() { return *MainMenu::Instance->BackButton.Get(); }
    bool CornerShown() { return BottomLeftPanel::Instance->StoreButton.Get()->ActiveSelf(); }
};

TEST_F(GarageDragTest, DraggingAcrossTheGarageLeavesOnlyTheCarOnScreenUntilTheFingerLifts) {
    // The second round ends with a cancelled touch, which must bring the panels back just as a
    // lifted finger does. It starts from what the first round left, so it also checks that the
    // garage was fully restored.
    for (bool cancelled : {false, true}) {
        ASSERT_TRUE(GaragePanelObject().ActiveSelf());
        Input::BeginTouch(0, kOpenSpot);
        Frame();
        EXPECT_TRUE(GaragePanelObject().ActiveSelf()) << "a touch that has not moved is no drag";
        Input::MoveTouch(0, kOpenSpot + glm::vec2(30.0f, 0.0f));
        Frame();
        EXPECT_TRUE(Cam().isTouchEnabled);
        EXPECT_FALSE(GaragePanelObject().ActiveSelf());
        EXPECT_FALSE(BackButton().ActiveSelf());
        EXPECT_FALSE(CornerShown());
        Input::EndTouch(0, kOpenSpot, cancelled);
        Frame();
        EXPECT_FALSE(Cam().isTouchEnabled) << cancelled;
        EXPECT_TRUE(GaragePanelObject().ActiveSelf()) << cancelled;
        EXPECT_TRUE(BackButton().ActiveSelf()) << cancelled;
        EXPECT_FALSE(CornerShown()) << "the corner buttons stay hidden";
        // The panel is hidden for the drag without leaving the history, so the garage is still the
        // current panel afterwards.
        EXPECT_EQ(BackStack::Instance->CurrentPanel(), &GaragePanelObject());
    }
}

TEST_F(GarageDragTest, ADragThatStartsOnAControlHidesNothing) {
    // The finger travels 60 pixels, twice what hid the panels in the test above, so it is the
    // starting point on a control that keeps them showing.
    Drag(ScreenCentreOf("NextButton"), {0.0f, 20.0f}, 3, /*lift=*/false);
    EXPECT_FALSE(Cam().isTouchEnabled);
    EXPECT_TRUE(GaragePanelObject().ActiveSelf());
    EXPECT_TRUE(BackButton().ActiveSelf());
    Input::EndTouch(0, kOpenSpot);
    Frame();
}

TEST_F(GarageDragTest, ADragOverAnotherPanelChangesNoPanel) {
    Call("StorePanel.OpenPanel");
    Frame();
    SceneObject& store = *Store().Panel.Get();
    ASSERT_TRUE(store.ActiveSelf());
    // The store covers the screen; its title bar area holds no control.
    Drag({200.0f, 40.0f}, {25.0f, 0.0f}, 4, /*lift=*/false);
    Frame();
    EXPECT_TRUE(store.ActiveSelf());
    EXPECT_TRUE(BackButton().ActiveSelf());
    EXPECT_FALSE(GaragePanelObject().ActiveSelf());
    Input::EndTouch(0, {300.0f, 40.0f});
    Frame();
    EXPECT_TRUE(store.ActiveSelf());
    // The store had already hidden the garage before the drag, so lifting the finger must not
    // bring it back as it does when the garage is the current panel.
    EXPECT_FALSE(GaragePanelObject().ActiveSelf());
}

TEST_F(SmoothOrbitCamTest, TheCameraLooksAtTheCarFromItsDistance) {
    // Gives the glide time to settle, because the distance and direction are compared with the
    // pivot.
    Seconds(1.0);
    const glm::vec3 position = Cam().Obj().Position();
    EXPECT_NEAR(glm::length(Pivot() - position), Cam().CurrentDistance(), 1e-3f);
    // Both vectors have length one, so their dot product is the cosine of the angle between them;
    // 0.999 allows about 2.6 degrees.
    EXPECT_GT(glm::dot(Cam().Obj().Forward(), glm::normalize(Pivot() - position)), 0.999f);
    EXPECT_GT(position.y, Pivot().y) << "the camera looks down on the car";
}

TEST_F(SmoothOrbitCamTest, AFingerOrbitsAndTheViewEasesAfterIt) {
    const float yaw = Cam().Yaw();
    Drag(kOpenSpot, {10.0f, 0.0f}, 10, /*lift=*/false);
    const float wanted = Cam().TargetYaw();
    // Ten frames of 10 pixels make 100 pixels, times xSpeed. The sum is taken away because a drag
    // to the right lowers the yaw.
    EXPECT_NEAR(wanted, yaw - 10 * 10.0f * Cam().xSpeed, 1.0f);
    EXPECT_NE(Cam().Yaw(), wanted) << "the view glides, it does not jump";
    Seconds(1.5);
    EXPECT_NEAR(Cam().Yaw(), wanted, 0.5f);
    Input::EndTouch(0, kOpenSpot);
    Frame();
}

TEST_F(SmoothOrbitCamTest, PitchAndZoomStayWithinTheirLimits) {
    // 20 steps of 40 pixels ask for 800 pixels of pitch, which is meant to run into the upper
    // limit. The drag back is twice as long, 1600 pixels, since it has to cross the whole range to
    // reach the lower one.
    Drag(kOpenSpot, {0.0f, 40.0f}, 20);
    EXPECT_FLOAT_EQ(Cam().TargetPitch(), Cam().yMaxLimit);
    Drag(kOpenSpot, {0.0f, -40.0f}, 40);
    EXPECT_FLOAT_EQ(Cam().TargetPitch(), Cam().yMinLimit);
    // A positive wheel step brings the camera nearer and a negative one takes it away. Fifty steps
    // run past each limit, so the target must stop exactly on it.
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
        // The fingers move apart and down together. After ten steps they stand at x 500 and 800,
        // so the gap has grown from 100 to 300 pixels, which zooms, while their middle has gone
        // from y 300 to 600, which pans.
        Input::MoveTouch(0, {600.0f - 10.0f * i, 300.0f + 30.0f * i});
        Input::MoveTouch(1, {700.0f + 10.0f * i, 300.0f + 30.0f * i});
        Frame();
    }
    EXPECT_LT(Cam().TargetDistance(), distance) << "spreading the fingers zooms in";
    EXPECT_GT(glm::length(Cam().TargetPan()), 0.0f);
    // The pan is limited by its length, not per axis; the small extra allows for rounding.
    EXPECT_LE(glm::length(Cam().TargetPan()), Cam().maxPan + 1e-4f);
}

TEST_F(SmoothOrbitCamTest, LeftAloneItOrbitsByItself) {
    Drag(kOpenSpot, {5.0f, 0.0f}, 3);
    const float yaw = Cam().TargetYaw();
    // Stops half a second short of the delay, when the target must not have moved. The two seconds
    // that follow end about 1.5 seconds past it, when the orbit has begun.
    Seconds(Cam().autoOrbitDelay - 0.5);
    EXPECT_FLOAT_EQ(Cam().TargetYaw(), yaw);
    Seconds(2.0);
    EXPECT_GT(Cam().TargetYaw(), yaw);
}

TEST_F(SmoothOrbitCamTest, TuningOutOfRangeIsRefusedNamingTheFileAndField) {
    // The pitch limit of 120 lies beyond the 90 degrees of straight down, so reading it must
    // throw.
    const nlohmann::json json = {{"minDistance", 4.0}, {"yMaxLimit", 120.0}};
    JsonReader reader(json, "cameras/garage_orbit.json");
    // The exception is caught by hand because its message matters: it has to name both the file
    // and the field.
    try {
        Cam().ReadTuning(reader);
        ADD_FAILURE() << "a pitch limit past straight down was taken";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("cameras/garage_orbit.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("yMaxLimit"), std::string::npos) << e.what();
    }
}

// A missing file is only logged and the camera goes on with its own figures, unlike a value out of
// range, which throws.
TEST_F(SmoothOrbitCamTest, AMissingTuningFileKeepsTheBuiltInFigures) {
    const float limit = Cam().yMaxLimit;
    Cam().LoadTuning("cameras/no_such_orbit.json");
    EXPECT_TRUE(Log::Contains("no_such_orbit.json"));
    EXPECT_FLOAT_EQ(Cam().yMaxLimit, limit);
}

}  // namespace
}  // namespace rr
