/*
 * Feeds raw touch, key and mouse events into the static Input state and checks what its getters
 * report on either side of Input::BeginFrame. BeginFrame is the frame boundary: events set after
 * it belong to the current frame, and the next call ages them, so edges, deltas and lifted touches
 * go while held keys and positions stay. Since that state and the Log outlive a single test, the
 * fixture clears them and each test starts from nothing.
 */
#include "platform/ui/Input.hpp"

#include <gtest/gtest.h>

#include "platform/core/Log.hpp"

namespace rr {
namespace {

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        // Input is static, so a key or touch left by an earlier test would otherwise show up here.
        // The log goes too, or Log::Contains could find an older line.
        Input::Reset();
        Log::Clear();
    }
    ~InputTest() override { Input::Reset(); }
};

struct AgeCase {
    TouchPhase before;
    // Whether the touch is still listed after one BeginFrame; only Ended and Canceled drop out.
    bool remains;
};

class TouchAgeing : public InputTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(TouchAgeing, BeginFrameAgesEachPhase) {
    // SetTouches plants a touch directly in the wanted phase, without the BeginTouch, MoveTouch
    // and EndTouch path. The delta of {4, 5} is non-zero so that its clearing can be seen.
    Input::SetTouches({Touch{3, {10, 20}, {4, 5}, GetParam().before}});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), GetParam().remains ? 1 : 0);
    // With no touch left there is nothing to inspect: GetTouch(0) would only give a default Touch
    // and log a line.
    if (!GetParam().remains) return;
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, glm::vec2(0.0f));
    EXPECT_EQ(t.position, glm::vec2(10, 20));
    EXPECT_EQ(t.fingerId, 3);
}

INSTANTIATE_TEST_SUITE_P(Phases, TouchAgeing,
                         ::testing::Values(AgeCase{TouchPhase::Began, true}, AgeCase{TouchPhase::Moved, true},
                                           AgeCase{TouchPhase::Stationary, true},
                                           AgeCase{TouchPhase::Ended, false},
                                           AgeCase{TouchPhase::Canceled, false}));

TEST_F(InputTest, AFingerTapsDragsAndLifts) {
    // Follows one finger through four frames, with BeginFrame as the only thing that separates
    // them.
    Input::BeginTouch(0, {100, 100});
    Input::MoveTouch(0, {104, 100});  // moved in the frame it landed: still Began
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(4, 0));

    Input::BeginFrame();
    Input::MoveTouch(0, {110, 90});
    Input::MoveTouch(0, {120, 80});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta adds up over the frame's moves, measured from where the finger was when the frame
    // began: 120 - 104 = 16 and 80 - 100 = -20. The last move alone would give {10, -10}.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(16, -20));

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::EndTouch(0, {120, 80});
    Input::MoveTouch(0, {500, 500});  // a lifted finger moves no more
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(120, 80));

    Input::BeginFrame();
    // The lifted touch stayed readable as Ended for the rest of its frame and is dropped at the
    // next one.
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    Input::SetKey(Key::Space, true);
    EXPECT_TRUE(Input::KeyDown(Key::Space));
    EXPECT_TRUE(Input::KeyHeld(Key::Space));
    Input::BeginFrame();
    Input::SetKey(Key::Space, true);  // a repeat
    // KeyDown needs a change from up to down. The key was held already, so the repeat raises no
    // second edge.
    EXPECT_FALSE(Input::KeyDown(Key::Space));
    EXPECT_TRUE(Input::KeyHeld(Key::Space));
    Input::SetKey(Key::Space, false);
    EXPECT_TRUE(Input::KeyUp(Key::Space));
    EXPECT_FALSE(Input::KeyHeld(Key::Space));
    Input::BeginFrame();
    EXPECT_FALSE(Input::KeyUp(Key::Space));
    EXPECT_FALSE(Input::KeyDown(Key::W));
}

TEST_F(InputTest, APressAndReleaseWithinOneFrameReportsBothEdges) {
    Input::SetKey(Key::Escape, true);
    // The edges are kept apart from the held state, so the release doesn't wipe out the press and
    // a tap shorter than a frame is still seen.
    Input::SetKey(Key::Escape, false);
    EXPECT_TRUE(Input::KeyDown(Key::Escape));
    EXPECT_TRUE(Input::KeyUp(Key::Escape));
    EXPECT_FALSE(Input::KeyHeld(Key::Escape));
}

TEST_F(InputTest, MouseButtonsAndWheelAge) {
    Input::SetMousePosition({640, 360});
    Input::SetMouseButton(MouseButton::Left, true);
    Input::AddWheelDelta({0, 1});
    Input::AddWheelDelta({0, 2});
    EXPECT_TRUE(Input::MouseButtonDown(MouseButton::Left));
    // Wheel steps within a frame add up, 1 + 2 = 3, and BeginFrame sets the sum back to zero.
    EXPECT_EQ(Input::WheelDelta(), glm::vec2(0, 3));
    Input::BeginFrame();
    EXPECT_FALSE(Input::MouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(Input::MouseButtonHeld(MouseButton::Left));
    EXPECT_EQ(Input::WheelDelta(), glm::vec2(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(640, 360));
}

TEST_F(InputTest, UnknownCodesAndMissingTouchesAreHarmless) {
    const auto bogus = static_cast<Key>(250);
    Input::SetKey(bogus, true);
    // SetKey drops a code that is no known key, so reading it back gives false.
    EXPECT_FALSE(Input::KeyHeld(bogus));
    const Touch t = Input::GetTouch(2);
    // An index past the last touch yields a Touch with finger id 0, and the log line names both
    // the index and the count.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(Log::Contains("Input::GetTouch(2): there are 0 touches"));
}

TEST_F(InputTest, KeysGoBySdlsNamesInAnyCase) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    // Enter and Shift are extra names for Return and LeftShift. Lefty must give nullopt: a name
    // that only begins like a known one is no match.
    for (const Case& c : {Case{"Return", Key::Return}, Case{"return", Key::Return}, Case{"Enter", Key::Return},
                          Case{"Left Shift", Key::LeftShift}, Case{"Shift", Key::LeftShift}, Case{"Keypad 5", Key::Keypad5},
                          Case{"\\", Key::Backslash}, Case{"w", Key::W}, Case{"F11", Key::F11}, Case{"Lefty", std::nullopt},
                          Case{"", std::nullopt}})
        EXPECT_EQ(Input::KeyFromName(c.name), c.key) << c.name;
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)  // every key's name reads back as it
        EXPECT_EQ(Input::KeyFromName(Input::KeyName(static_cast<Key>(i))), static_cast<Key>(i)) << i;
}

TEST_F(InputTest, TheLastDeviceIsTheOneThatLastSpoke) {
    EXPECT_EQ(Input::LastDevice(), InputDevice::None);
    Input::SetKey(Key::Up, true);
    EXPECT_EQ(Input::LastDevice(), InputDevice::Keyboard);
    Input::BeginTouch(0, {10, 10});
    EXPECT_EQ(Input::LastDevice(), InputDevice::Touch);
    Input::SetKey(Key::Up, true);  // still held: a repeat is no new input
    EXPECT_EQ(Input::LastDevice(), InputDevice::Touch);
    Input::SetKey(Key::Up, false);  // letting go is no input either
    EXPECT_EQ(Input::LastDevice(), InputDevice::Touch);
    Input::SetKey(Key::Down, true);
    EXPECT_EQ(Input::LastDevice(), InputDevice::Keyboard);
    // A mouse button counts as Touch. The keyboard spoke just before, so the switch shows.
    Input::SetMouseButton(MouseButton::Left, true);
    EXPECT_EQ(Input::LastDevice(), InputDevice::Touch);
}

}  // namespace
}  // namespace rr
