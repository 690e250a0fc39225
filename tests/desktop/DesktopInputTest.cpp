// What a key or pad button bound to pause or back does beyond being read: it presses the
// first shown control of the window's escape list, as Esc always has; back does so only
// when no car is being driven.
#include "desktop/DesktopInput.hpp"

#include <gtest/gtest.h>

#include "platform/core/EngineState.hpp"
#include "platform/core/World.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/InputBindings.hpp"
#include "platform/ui/RectTransform.hpp"

namespace rr {
namespace {

// Builds the smallest scene the escape list can act on: one canvas with a PauseButton whose
// listener counts its presses. No car exists here, so back is free to press the control as well.
class DesktopInputTest : public ::testing::Test {
protected:
    DesktopInputTest() {
        // The state behind Current() outlives a single test, so it is reset here and again in the
        // destructor.
        EngineState::Current().Reset();
        PreferenceStore::Open(":memory:");
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& pause = canvas.CreateChild("PauseButton");
        pause.AddComponent<RectTransform>();
        pause.AddComponent<Button>().AddListener([this] { ++presses; });
        // ResumeButton comes first in the list but is not in the scene, so a counted press also
        // proves that the search passes over a missing control and goes on to PauseButton.
        input.escapePresses = {"ResumeButton", "PauseButton"};
    }
    ~DesktopInputTest() override { EngineState::Current().Reset(); }

    World world;
    // Initialised from world, so it must stay declared after it.
    Scene& scene = world.CreateScene("ui");
    DesktopInput input;
    int presses = 0;
};

TEST_F(DesktopInputTest, PauseAndBackPressTheEscapeControl) {
    struct Case {
        const char* what;
        std::function<void(DesktopInput&, World*)> press;
        int presses;
    };
    // A new press of a pause or back binding counts once. A repeat (the last argument true), a
    // release, and keys or pad buttons bound to something else count zero.
    const Case cases[] = {
        {"Escape", [](DesktopInput& in, World* w) { in.SetKey(w, Key::Escape, true); }, 1},
        {"P, pause's other key", [](DesktopInput& in, World* w) { in.SetKey(w, Key::P, true); }, 1},
        {"Backspace, back's", [](DesktopInput& in, World* w) { in.SetKey(w, Key::Backspace, true); }, 1},
        {"a held key repeating", [](DesktopInput& in, World* w) { in.SetKey(w, Key::Escape, true, true); }, 0},
        {"a key let go", [](DesktopInput& in, World* w) { in.SetKey(w, Key::Escape, false); }, 0},
        {"the pad's start", [](DesktopInput& in, World* w) { in.SetPadButton(w, 0, PadButton::Start, true); }, 1},
        {"the pad's b", [](DesktopInput& in, World* w) { in.SetPadButton(w, 0, PadButton::B, true); }, 1},
        {"the pad's a", [](DesktopInput& in, World* w) { in.SetPadButton(w, 0, PadButton::A, true); }, 0},
        {"W", [](DesktopInput& in, World* w) { in.SetKey(w, Key::W, true); }, 0},
    };
    for (const Case& c : cases) {
        presses = 0;
        // The cases leave their key or button down, so held input is cleared before the next one;
        // the count starts again from 0 as well.
        Input::Reset();
        c.press(input, &world);
        EXPECT_EQ(presses, c.presses) << c.what;
    }
}

// Pause and back both get a new key, because either one left on Escape could still press the
// control. Escape then leaves the count at 0, and Tab, pause's new key, brings it to 1. A refused
// rebinding ends the test at once, since the presses below would prove nothing.
TEST_F(DesktopInputTest, ARebindingMovesWhatPauses) {
    ASSERT_TRUE(InputBindings::Rebind(InputAction::Pause, InputBindings::Slot::Key, "Tab").accepted);
    ASSERT_TRUE(InputBindings::Rebind(InputAction::MenuBack, InputBindings::Slot::Key, "Q").accepted);
    input.SetKey(&world, Key::Escape, true);
    EXPECT_EQ(presses, 0);
    input.SetKey(&world, Key::Tab, true);
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace rr
