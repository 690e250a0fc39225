/*
 * Checks how an animator controller is built from JSON and from code, and how faults in either are
 * reported. One sample panel is read and inspected field by field, then played on a real Animator
 * to show that the parsed states and transitions work together. The remaining tests feed in faulty
 * input: JSON faults raise AssetError with the path of the field, while wrong calls in code raise
 * std::invalid_argument.
 */
#include "platform/animation/AnimatorController.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/animation/Animator.hpp"
#include "platform/core/World.hpp"

using namespace rr;
using nlohmann::json;

namespace {

// A pause panel that uses each kind of transition: by trigger, at the end of a state, and by a
// float threshold. Tests address the transitions by index, so their order matters. The one without
// "from" can start in any state.
const json kPanel = json::parse(R"({
  "name": "PausePanel",
  "defaultState": "Closed",
  "states": [
    {"name": "Open", "length": 0},
    {"name": "Closed", "length": 0},
    {"name": "Opening", "length": 0.25, "opens": "PauseBox",
     "events": [{"time": 0.25, "operation": "Pause.Shown", "args": [2, 0.5, true, "menu"]}]},
    {"name": "Closing", "length": 0.25},
    {"name": "Pulse", "length": 1, "loop": true}
  ],
  "transitions": [
    {"from": "Closed", "to": "Opening", "trigger": "Open"},
    {"to": "Closing", "trigger": "Close"},
    {"from": "Opening", "to": "Open", "exitTime": true},
    {"from": "Closing", "to": "Closed", "exitTime": true},
    {"from": "Open", "to": "Pulse", "float": "attention", "greater": 0.5}
  ]
})");

TEST(AnimatorControllerTest, ReadsStatesEventsAndTransitionsFromJson) {
    const AnimatorController c = AnimatorController::FromJson(kPanel);
    EXPECT_EQ(c.Name(), "PausePanel");
    ASSERT_EQ(c.States().size(), 5u);
    // Closed is listed second, so this shows that "defaultState" is used and not simply the first
    // state.
    EXPECT_EQ(c.States()[c.DefaultStateIndex()].name, "Closed");
    const AnimatorState& opening = c.States()[c.StateIndex("Opening")];
    ASSERT_EQ(opening.events.size(), 1u);
    EXPECT_EQ(opening.events[0].operation, "Pause.Shown");
    // Each argument keeps its JSON type and its place: 2 stays an integer, 0.5 becomes a float,
    // and true and "menu" stay a bool and a text.
    EXPECT_EQ(opening.events[0].args,
              (std::vector<OpArg>{OpArg{2}, OpArg{0.5f}, OpArg{true}, OpArg{std::string("menu")}}));
    EXPECT_TRUE(c.States()[c.StateIndex("Pulse")].loop);
    EXPECT_EQ(opening.opens, "PauseBox");
    // Leaving out "opens" gives an empty text, whereas writing it as an empty text is an error, as
    // ErrorsNameTheField shows.
    EXPECT_EQ(c.States()[c.StateIndex("Closing")].opens, "");

    ASSERT_EQ(c.Transitions().size(), 5u);
    EXPECT_EQ(c.Transitions()[1].from, AnimatorController::kAnyState);
    EXPECT_EQ(c.Transitions()[2].condition, TransitionCondition::ExitTime);
    EXPECT_EQ(c.Transitions()[4].condition, TransitionCondition::Greater);
    EXPECT_FLOAT_EQ(c.Transitions()[4].threshold, 0.5f);
    // "attention" counts as used because a float transition tests it; no transition names "Jump".
    EXPECT_TRUE(c.UsesParameter(Animator::StringToHash("attention")));
    EXPECT_FALSE(c.UsesParameter(Animator::StringToHash("Jump")));
}

TEST(AnimatorControllerTest, APanelReadFromJsonOpensAndCloses) {
    World world;
    Animator& animator = world.CreateScene("test").CreateObject("PausePanel").AddComponent<Animator>();
    animator.SetController(std::make_shared<const AnimatorController>(AnimatorController::FromJson(kPanel)));
    ASSERT_TRUE(animator.IsInState("Closed"));
    animator.SetTrigger("Open");
    // Twenty frames are about 0.33 s, enough to play the 0.25 s Opening state and take its exit
    // transition into Open. The panel stays there because "attention" is never raised above 0.5.
    // Nothing here binds Pause.Shown, and a failing event does not stop playback.
    for (int i = 0; i < 20; ++i) world.Tick(1.0 / 60);
    EXPECT_TRUE(animator.IsInState("Open"));
    animator.SetTrigger("Close");
    for (int i = 0; i < 20; ++i) world.Tick(1.0 / 60);
    EXPECT_TRUE(animator.IsInState("Closed"));
}

TEST(AnimatorControllerTest, ErrorsNameTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each row breaks one rule and gives the part of the message that must name the field. The
    // misspelt "lenght" and "Opne" are intended: an unknown field or state must be reported and
    // not ignored. "needs exactly one of" appears twice, once for a transition with no condition
    // and once for one with both a trigger and an exit time.
    const Case cases[] = {
        {R"([])", "animator controller: top level: expected an object"},
        {R"({"name": "P"})", "states: missing"},
        {R"({"states": []})", "states: a controller needs at least one state"},
        {R"({"states": [{"name": "A", "length": "long"}]})", "states[0].length: expected a number"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name: a state \"A\" is already listed"},
        {R"({"states": [{"name": "A", "loop": true}]})", "states[0].length: a looping state needs a length above 0"},
        {R"({"states": [{"name": "A", "lenght": 1}]})", "states[0].lenght: unknown field"},
        {R"({"states": [{"name": "A", "opens": ""}]})", "states[0].opens: names no object"},
        {R"({"states": [{"name": "A", "length": 0.5, "events": [{"time": 0.7, "operation": "X.Y"}]}]})",
         "states[0].events[0].time: must be within the state's length"},
        {R"({"states": [{"name": "A", "events": [{"time": 0, "operation": "X.Y", "args": [[1]]}]}]})",
         "states[0].events[0].args[0]: expected a number, true or false, or a text"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: no state named \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "Opne", "trigger": "Open"}]})",
         "transitions[0].to: no state named \"Opne\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})", "transitions[0]: needs exactly one of"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "trigger": "T", "exitTime": true}]})",
         "transitions[0]: needs exactly one of"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "float": "speed"}]})",
         "transitions[0].float: needs one of \"greater\" or \"less\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "trigger": "T", "less": 1}]})",
         "transitions[0].less: only goes with \"float\""},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::FromJson(json::parse(c.json));
            // ADD_FAILURE records the miss and lets the remaining rows run, where FAIL would leave
            // the test.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.json << "\n  said: " << e.what();
        }
    }
}

TEST(AnimatorControllerTest, ErrorsInsideAFileNameTheFileAndTheWholePath) {
    const json file = json::parse(R"({"panels": {"Pause": {"states": [{"name": "A"}, {"name": "B", "length": "long"}]}}})");
    JsonReader reader(file, "ui/Panels.json");
    try {
        // The controller is read through the caller's reader, so its errors carry on from the file
        // name and the keys already entered: "panels", then "Pause", then states[1].length.
        reader.Map("panels", [](JsonReader& panel) { return AnimatorController::FromJson(panel); });
        FAIL() << "accepted a length that is not a number";
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(), R"(ui/Panels.json: panels.Pause.states[1].length: expected a number, got "long")");
    }
}

TEST(AnimatorControllerTest, CodeNamingAMissingStateThrows) {
    AnimatorController c("Panel");
    // Closed is the only state, so a transition or an event naming Open fails: states must be
    // added before anything refers to them. Adding Closed again fails too, even with another
    // length.
    c.AddState("Closed", 0.0f);
    EXPECT_THROW(c.AddTriggerTransition("Closed", "Open", "Open"), std::invalid_argument);
    EXPECT_THROW(c.AddEvent("Open", 0.0f, "X.Y"), std::invalid_argument);
    EXPECT_THROW(c.AddState("Closed", 1.0f), std::invalid_argument);
}

}  // namespace
