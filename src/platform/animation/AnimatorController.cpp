/*
 * Builds the state graph that an Animator plays, through chained calls or from JSON. The Read
 * functions check one JSON value each and return plain structs, which FromJson passes to the same
 * Add and Set methods that code uses. States go in first, because events, transitions and the
 * default are looked up by name. AddTransition appends to transitions_ and links_ together, so one
 * index describes the same transition in both, and the animator can compare integers instead of
 * names each frame.
 */
#include "platform/animation/AnimatorController.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/animation/Animator.hpp"

namespace rr {
namespace {

// Integers are tested before numbers in general, because is_number is true for both: 3 stays an
// integer and 3.0 becomes a float. Null, arrays and objects are refused.
OpArg ReadArg(JsonReader& r) {
    const nlohmann::json& v = r.Json();
    if (v.is_boolean()) return r.AsBool();
    if (v.is_number_integer()) return r.AsInt();
    if (v.is_number()) return r.AsFloat();
    if (v.is_string()) return r.AsString();
    r.Fail("expected a number, true or false, or a text");
}

// Needs the state's length already read. Both ends are allowed, so a state of length 2 takes
// events from 0 to 2 inclusive, and a zero-length state only takes them at 0.
AnimationEvent ReadEvent(JsonReader& r, float length) {
    r.AllowOnly({"time", "operation", "args"});
    AnimationEvent e;
    e.time = r.Float("time");
    if (e.time < 0.0f || e.time > length)
        r.Fail("time", "must be within the state's length (0 to " + std::to_string(length) + ")");
    e.args = r.ArrayOrEmpty("args", ReadArg);
    e.operation = r.String("operation");
    return e;
}

// `names` holds the states listed before this one.
AnimatorState ReadState(JsonReader& r, std::set<std::string>& names) {
    r.AllowOnly({"name", "length", "loop", "opens", "events"});
    AnimatorState s;
    s.name = r.String("name");
    // A state called like kAnyState could not be told apart from the wildcard in a transition's
    // "from".
    if (s.name.empty() || s.name == AnimatorController::kAnyState) r.Fail("name", "is not a usable state name");
    if (!names.insert(s.name).second) r.Fail("name", "a state \"" + s.name + "\" is already listed");
    s.length = r.Float("length", 0.0f);
    if (s.length < 0.0f) r.Fail("length", "must not be negative");
    s.loop = r.Bool("loop", false);
    // A loop without length would wrap without using up any time. AddState quietly turns such a
    // loop off, while a data file gets an error.
    if (s.loop && s.length <= 0.0f) r.Fail("length", "a looping state needs a length above 0");
    s.opens = r.String("opens", "");
    // An absent field means that the state opens nothing; one that is present but empty is treated
    // as a mistake.
    if (r.Has("opens") && s.opens.empty()) r.Fail("opens", "names no object");
    s.events = r.ArrayOrEmpty("events", [&](JsonReader& e) { return ReadEvent(e, s.length); });
    return s;
}

// Works only once the states are in the controller. Checking here reports a bad name against its
// JSON field, before RequireState would throw a plain invalid_argument.
std::string ReadStateName(const AnimatorController& c, const JsonReader& r, const char* key) {
    const std::string name = r.String(key);
    if (c.StateIndex(name) < 0) r.Fail(key, "no state named \"" + name + "\"");
    return name;
}

AnimatorTransition ReadTransition(const AnimatorController& c, JsonReader& r) {
    r.AllowOnly({"from", "to", "trigger", "float", "greater", "less", "exitTime"});
    AnimatorTransition t;
    t.from = r.String("from", AnimatorController::kAnyState);
    if (t.from != AnimatorController::kAnyState) ReadStateName(c, r, "from");
    t.to = ReadStateName(c, r, "to");
    // Counts the kinds of condition present: none gives 0, a trigger together with exitTime gives
    // 2, and both are refused.
    const int conditions = int(r.Has("trigger")) + int(r.Has("float")) + int(r.Has("exitTime"));
    if (conditions != 1)
        r.Fail("needs exactly one of \"trigger\", \"float\" (with \"greater\" or \"less\") or \"exitTime\"");
    if (r.Has("trigger")) {
        t.condition = TransitionCondition::Trigger;
        t.parameter = r.String("trigger");
    } else if (r.Has("float")) {
        t.parameter = r.String("float");
        // The two are equal when both or neither are given, so this one test covers both mistakes.
        if (r.Has("greater") == r.Has("less")) r.Fail("float", "needs one of \"greater\" or \"less\"");
        t.condition = r.Has("greater") ? TransitionCondition::Greater : TransitionCondition::Less;
        t.threshold = r.Float(r.Has("greater") ? "greater" : "less");
    } else {
        // Presence alone was counted above, so a false value has to be refused here or it would
        // act like true.
        if (!r.Bool("exitTime")) r.Fail("exitTime", "only true makes sense here");
        t.condition = TransitionCondition::ExitTime;
    }
    // Catches a comparison written next to "trigger" or "exitTime", where it would otherwise be
    // ignored.
    if (r.Has("greater") && t.condition != TransitionCondition::Greater) r.Fail("greater", "only goes with \"float\"");
    if (r.Has("less") && t.condition != TransitionCondition::Less) r.Fail("less", "only goes with \"float\"");
    return t;
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorController AnimatorController::FromJson(JsonReader& r) {
    r.AllowOnly({"name", "defaultState", "states", "transitions"});
    AnimatorController c(r.String("name", ""));
    // Lives outside the callback so that it collects names over the whole array and finds
    // duplicates.
    std::set<std::string> names;
    auto states = r.Array("states", [&](JsonReader& s) { return ReadState(s, names); });
    if (states.empty()) r.Fail("states", "a controller needs at least one state");
    for (AnimatorState& s : states) {
        c.AddState(s.name, s.length, s.loop);
        if (!s.opens.empty()) c.SetOpens(s.name, s.opens);
        // The operation and arguments are moved out of the temporary list, but the name is only
        // read, as every event of the state needs it.
        for (AnimationEvent& e : s.events) c.AddEvent(s.name, e.time, std::move(e.operation), std::move(e.args));
    }
    if (r.Has("defaultState")) c.SetDefaultState(ReadStateName(c, r, "defaultState"));
    // Read after all states were added, so a transition may point to a state listed later than its
    // source.
    for (AnimatorTransition& t : r.ArrayOrEmpty("transitions", [&](JsonReader& t) { return ReadTransition(c, t); }))
        c.AddTransition(std::move(t));
    return c;
}

AnimatorController AnimatorController::FromJson(const nlohmann::json& json) {
    JsonReader reader(json, "animator controller");
    return FromJson(reader);
}

// Evens out unusable values instead of failing: length -1 with loop set becomes a non-looping
// state of length 0. Looping states thus always have a length above 0, which the animator relies
// on when it wraps and divides by it. The first state added becomes the default.
AnimatorController& AnimatorController::AddState(std::string name, float length, bool loop) {
    if (StateIndex(name) >= 0) throw std::invalid_argument("controller " + name_ + " already has a state " + name);
    states_.push_back(AnimatorState{std::move(name), std::max(0.0f, length), loop && length > 0.0f, {}, {}});
    if (defaultState_ < 0) defaultState_ = 0;
    return *this;
}

// Keeps events sorted by time, because the animator stops at the first one that is not yet due.
// Inserting at the upper bound puts equal times in the order they were added: a second event at
// 0.5 goes after the first.
AnimatorController& AnimatorController::AddEvent(std::string_view state, float time, std::string operation,
                                                 std::vector<OpArg> args) {
    auto& events = states_[RequireState(state, "event")].events;
    AnimationEvent event{time, std::move(operation), std::move(args)};
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
    return *this;
}

// Both names are resolved before anything is appended, so a name that throws leaves the two lists
// the same length. An empty source counts as any state.
AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    if (transition.from.empty()) transition.from = kAnyState;
    const int from = transition.from == kAnyState ? -1 : RequireState(transition.from, "transition source");
    const int to = RequireState(transition.to, "transition target");
    // An exit transition has no parameter. Its 0 is a filler, which is why UsesParameter looks at
    // the condition before comparing ids.
    const int id = transition.condition == TransitionCondition::ExitTime ? 0 : Animator::StringToHash(transition.parameter);
    links_.push_back(Link{from, to, id});
    transitions_.push_back(std::move(transition));
    return *this;
}

AnimatorController& AnimatorController::AddTriggerTransition(std::string from, std::string to, std::string trigger) {
    return AddTransition({std::move(from), std::move(to), TransitionCondition::Trigger, std::move(trigger), 0.0f});
}

AnimatorController& AnimatorController::AddFloatTransition(std::string from, std::string to, std::string parameter,
                                                           TransitionCondition comparison, float threshold) {
    if (comparison != TransitionCondition::Greater && comparison != TransitionCondition::Less)
        throw std::invalid_argument("a float transition compares with Greater or Less");
    return AddTransition({std::move(from), std::move(to), comparison, std::move(parameter), threshold});
}

AnimatorController& AnimatorController::AddExitTransition(std::string from, std::string to) {
    return AddTransition({std::move(from), std::move(to), TransitionCondition::ExitTime, "", 0.0f});
}

// An unknown name throws and leaves the earlier default in place.
AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
    defaultState_ = RequireState(name, "default state");
    return *this;
}

AnimatorController& AnimatorController::SetOpens(std::string_view state, std::string object) {
    states_[RequireState(state, "opened object")].opens = std::move(object);
    return *this;
}

// Names are unique, so the first match is the only one. States are only ever appended, which keeps
// the indices held in links_ and defaultState_ valid.
int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::UsesParameter(int id) const {
    for (size_t i = 0; i < links_.size(); ++i)
        if (transitions_[i].condition != TransitionCondition::ExitTime && links_[i].parameterId == id) return true;
    return false;
}

// The role opens the error text, for example "transition target names no state of controller",
// followed by the controller's name and the name asked for.
int AnimatorController::RequireState(std::string_view name, const char* role) const {
    const int index = StateIndex(name);
    if (index < 0)
        throw std::invalid_argument(std::string(role) + " names no state of controller " + name_ + ": " +
                                    std::string(name));
    return index;
}

}  // namespace rr
