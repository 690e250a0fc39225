/*
 * Checks how an action finds its key or pad control: from the defaults file, unless the preference
 * store holds a rebinding. Rebind validates a name, then saves it, and Label and Value must show
 * the result at once although bindings are kept between frames. The refusal tests pin the exact
 * messages, and the last test feeds Load broken defaults files. Everything is static, so the
 * fixture resets the engine state and opens an empty in-memory store before each test.
 */
#include "platform/ui/InputBindings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace rr {
namespace {

using Slot = InputBindings::Slot;

class InputBindingsTest : public ::testing::Test {
protected:
    InputBindingsTest() {
        // The reset comes first, so that the store opened next is the one the test uses.
        EngineState::Current().Reset();
        PreferenceStore::Open(":memory:");
    }
    ~InputBindingsTest() override { EngineState::Current().Reset(); }
};

TEST_F(InputBindingsTest, TheDefaultsDriveByKeysAndByPad) {
    EXPECT_EQ(InputBindings::Label(InputAction::Throttle, Slot::Key), "Up");
    EXPECT_EQ(InputBindings::Label(InputAction::Throttle, Slot::AltKey), "W");
    EXPECT_EQ(InputBindings::Label(InputAction::SteerLeft, Slot::Pad), "leftx-");
    // W sits in the alternative slot and drives as fully as the main key; a held key gives 1.
    Input::SetKey(Key::W, true);
    EXPECT_EQ(InputBindings::Value(InputAction::Throttle), 1.0f);
    EXPECT_TRUE(InputBindings::Pressed(InputAction::Throttle));
    Input::SetKey(Key::W, false);
    // One stick axis serves both steering actions, each reading its own half as 0 to 1. With a
    // stick zone of 0.2, -0.6 gives (0.6 - 0.2) / 0.8 = 0.5 to the left and 0 to the right.
    Gamepads::SetAxis(0, PadAxis::LeftX, -0.6f);
    EXPECT_FLOAT_EQ(InputBindings::Value(InputAction::SteerLeft), 0.5f);
    EXPECT_EQ(InputBindings::Value(InputAction::SteerRight), 0.0f);
    EXPECT_TRUE(InputBindings::Held(InputAction::SteerLeft));
    EXPECT_TRUE(InputBindings::Uses(InputAction::Pause, PadButton::Start));
}

TEST_F(InputBindingsTest, ARebindingIsSavedAndTheOldKeyLetsGo) {
    // Key names match whatever their case, and the proper spelling is what gets saved and shown:
    // "q" becomes "Q".
    const auto outcome = InputBindings::Rebind(InputAction::Throttle, Slot::Key, "q");
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.message, "THROTTLE: Q");
    EXPECT_EQ(PreferenceStore::GetString("controls_throttle_key"), "Q");
    Input::SetKey(Key::Up, true);
    EXPECT_EQ(InputBindings::Value(InputAction::Throttle), 0.0f);
    Input::SetKey(Key::Q, true);
    EXPECT_EQ(InputBindings::Value(InputAction::Throttle), 1.0f);
    // Back to the default: nothing of it stays in the save file.
    EXPECT_TRUE(InputBindings::Rebind(InputAction::Throttle, Slot::Key, "Up").accepted);
    EXPECT_FALSE(PreferenceStore::HasKey("controls_throttle_key"));
}

// Bindings are kept between frames; whatever changes the save must still reach the car.
TEST_F(InputBindingsTest, ChangesToTheSaveFromAnywhereReachTheBindingsAtOnce) {
    // This first read fills the kept bindings. Reading again after each change below shows that
    // the change replaced a kept value, not that it was met by a first load.
    EXPECT_EQ(InputBindings::Label(InputAction::Boost, Slot::Key), "Left Shift");
    PreferenceStore::SetString("controls_boost_key", "B");
    EXPECT_EQ(InputBindings::Label(InputAction::Boost, Slot::Key), "B");
    {
        // The new value must be visible while the batch is still open, not only once it closes.
        PreferenceStore::Batch batch;
        PreferenceStore::SetString("controls_boost_key", "N");
        EXPECT_EQ(InputBindings::Label(InputAction::Boost, Slot::Key), "N");
    }
    PreferenceStore::DeleteAll();
    EXPECT_EQ(InputBindings::Label(InputAction::Boost, Slot::Key), "Left Shift");
    PreferenceStore::SetString("controls_boost_key", "M");
    EXPECT_EQ(InputBindings::Label(InputAction::Boost, Slot::Key), "M");
    PreferenceStore::Open(":memory:");  // another save
    EXPECT_EQ(InputBindings::Label(InputAction::Boost, Slot::Key), "Left Shift");
}

// The cases run in order on one set of bindings, so an accepted row stays in force for the rows
// after it. The main and alternative keys form one pool: W is throttle's alternative key, yet
// brake may not take it as its main key, and an action even clashes with its own other slot. An
// empty name is accepted and leaves the slot unbound.
TEST_F(InputBindingsTest, AClashingOrUnknownBindingIsRefusedAndNothingChanges) {
    struct Case {
        InputAction action;
        Slot slot;
        const char* name;
        bool accepted;
        const char* message;
    };
    const Case cases[] = {
        {InputAction::Brake, Slot::Key, "W", false, "W is already used for THROTTLE"},
        {InputAction::Throttle, Slot::AltKey, "Up", false, "Up is already used for THROTTLE"},
        {InputAction::Boost, Slot::Pad, "x", false, "x is already used for HANDBRAKE"},
        {InputAction::Brake, Slot::Pad, "leftx-", false, "leftx- is already used for STEER LEFT"},
        {InputAction::Reset, Slot::Key, "F11", false, "F11 is kept for full screen"},
        {InputAction::Reset, Slot::Key, "Hyper", false, "\"Hyper\" is no key"},
        {InputAction::Reset, Slot::Pad, "lefttrigger-", false, "\"lefttrigger-\" is no pad control"},
        // A menu action may share a key with a driving action.
        {InputAction::MenuAccept, Slot::AltKey, "R", true, "ACCEPT: R"},
        {InputAction::Brake, Slot::Pad, "lefty+", true, "BRAKE: lefty+"},
        {InputAction::Camera, Slot::Key, "", true, "CAMERA: nothing"},
    };
    for (const Case& c : cases) {
        // Read before the attempt, because a refused rebinding has to leave exactly this label in
        // place.
        const std::string before = InputBindings::Label(c.action, c.slot);
        const auto outcome = InputBindings::Rebind(c.action, c.slot, c.name);
        EXPECT_EQ(outcome.accepted, c.accepted) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_EQ(InputBindings::LastMessage(), c.message) << c.name;
        if (!c.accepted) EXPECT_EQ(InputBindings::Label(c.action, c.slot), before) << c.name;
    }
    EXPECT_EQ(InputBindings::Label(InputAction::Camera, Slot::Key), "");
    // Brings back both the emptied camera key and the brake control moved to "lefty+".
    InputBindings::RestoreDefaults();
    EXPECT_EQ(InputBindings::Label(InputAction::Camera, Slot::Key), "C");
    EXPECT_EQ(InputBindings::Label(InputAction::Brake, Slot::Pad), "lefttrigger");
}

TEST_F(InputBindingsTest, ADamagedSavedBindingGivesTheDefaultAndOneLine) {
    PreferenceStore::SetString("controls_boost_key", "Warp Drive");
    // Cleared after the write, so only lines caused by the two reads are counted. The second read
    // gives the default again without logging again.
    Log::Clear();
    EXPECT_EQ(InputBindings::Label(InputAction::Boost, Slot::Key), "Left Shift");
    EXPECT_EQ(InputBindings::Label(InputAction::Boost, Slot::Key), "Left Shift");
    int lines = 0;
    for (const auto& line : Log::History())
        if (line.text.find("controls_boost_key holds \"Warp Drive\"") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(InputBindingsTest, ABrokenDefaultsFileNamesTheField) {
    const auto folder = std::filesystem::temp_directory_path() / "rr-bindings-test";
    std::filesystem::create_directories(folder / "settings");
    // Remembered because the root is shared by all tests and has to be put back at the end.
    const auto was = AssetPaths::Root();
    // Starts from the real defaults so that every action is present. Only then is the clash, brake
    // taking throttle's "Up", the one thing wrong with the file.
    nlohmann::json clash = nlohmann::json::parse(std::ifstream(was / InputBindings::kFile));
    clash["actions"]["brake"]["key"] = "Up";
    struct Case {
        std::string json;
        const char* field;
    };
    // A bad key or an unknown action is reported ahead of the actions these short files leave out;
    // the third row has no other error, so there the missing brake is named.
    const Case cases[] = {
        {R"({"actions": {"throttle": {"key": "Upp"}}})", "actions.throttle.key"},
        {R"({"actions": {"fly": {}}})", "actions.fly"},
        {R"({"actions": {"throttle": {"key": "Up"}}})", "actions.brake"},  // every action is named
        {clash.dump(), "actions.brake.key"},
    };
    AssetPaths::SetRoot(folder);
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Load reads it.
        std::ofstream(folder / "settings" / "controls.json") << c.json;
        // Clears what the previous case left behind, so each file is judged by itself.
        EngineState::Current().Reset();
        try {
            InputBindings::Load();
            // Reached only if Load accepted the file; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << c.json;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    // The root goes back before the folder is deleted, so it never points at a folder that is
    // gone.
    AssetPaths::SetRoot(was);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rr
