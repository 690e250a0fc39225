#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/JsonReader.hpp"
#include "platform/core/Operations.hpp"

namespace rr {

// An operation ("Class.Operation") a state calls once each time its time passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
    std::vector<OpArg> args;
};

struct AnimatorState {
    std::string name;
    float length = 0.0f;  // seconds; a zero-length state ends as soon as it is entered
    bool loop = false;
    std::vector<AnimationEvent> events;  // kept in time order
    // The object (by name) this state opens: a face may show it arriving over the state's
    // length. Empty for a state that opens nothing.
    std::string opens;
};

enum class TransitionCondition {
    Trigger,   // the trigger `parameter` is set (the transition consumes it)
    Greater,   // the float `parameter` is above `threshold`
    Less,      // the float `parameter` is below `threshold`
    ExitTime,  // a non-looping state has ended, or a looping one has played once through
};

struct AnimatorTransition {
    std::string from;  // a state name, or AnimatorController::kAnyState
    std::string to;
    TransitionCondition condition = TransitionCondition::Trigger;
    std::string parameter;
    float threshold = 0.0f;
};

// What an Animator plays: named states with lengths and events, a default state, and the
// transitions between them. Transitions are tried in the order they were added; one from
// any state never re-enters the state the animator is already in.
//
// Built in code (states before the transitions and events that name them; a name that is
// not a state throws std::invalid_argument) or read from JSON, see FromJson.
class AnimatorController {
public:
    static constexpr const char* kAnyState = "*";

    explicit AnimatorController(std::string name = "");

    // {"name", "defaultState"?, "states": [{"name", "length"?, "loop"?, "opens"?: object name,
    //  "events"?: [{"time", "operation", "args"?}]}], "transitions"?: [{"from"? ("*" or absent: any state), "to",
    //  and one of "trigger": name | "float": name with "greater" or "less": number |
    //  "exitTime": true}]}. The first state is the default unless "defaultState" names one.
    // Errors throw AssetError naming the file and the field:
    //   "ui/Pause.json: panel.states[1].length: expected a number, got \"long\"".
    static AnimatorController FromJson(JsonReader& reader);
    // As above, the file named "animator controller" (JSON made in code or tests).
    static AnimatorController FromJson(const nlohmann::json& json);

    AnimatorController& AddState(std::string name, float length, bool loop = false);
    AnimatorController& AddEvent(std::string_view state, float time, std::string operation,
                                 std::vector<OpArg> args = {});
    AnimatorController& AddTransition(AnimatorTransition transition);
    AnimatorController& AddTriggerTransition(std::string from, std::string to, std::string trigger);
    AnimatorController& AddFloatTransition(std::string from, std::string to, std::string parameter,
                                           TransitionCondition comparison, float threshold);
    AnimatorController& AddExitTransition(std::string from, std::string to);
    AnimatorController& SetDefaultState(std::string_view name);
    AnimatorController& SetOpens(std::string_view state, std::string object);

    const std::string& Name() const { return name_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    // -1 when there is no state of that name.
    int StateIndex(std::string_view name) const;
    // -1 for a controller without states.
    int DefaultStateIndex() const { return defaultState_; }
    // Whether a transition tests this trigger or float parameter (by Animator::StringToHash).
    bool UsesParameter(int id) const;

    // Indices and parameter id of a transition, resolved when it was added.
    struct Link {
        int from;  // -1: any state
        int to;
        int parameterId;
    };
    const std::vector<Link>& Links() const { return links_; }

private:
    int RequireState(std::string_view name, const char* role) const;

    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<Link> links_;
    int defaultState_ = -1;
};

}  // namespace rr
