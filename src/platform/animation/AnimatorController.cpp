#include "platform/animation/AnimatorController.hpp"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/animation/Animator.hpp"

namespace rr {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw std::runtime_error(path + ": " + problem);
}

std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// One JSON object being read, with the path that error messages name.
class Fields {
public:
    Fields(const json& value, std::string path) : value_(value), path_(std::move(path)) {
        if (!value_.is_object()) Fail(path_.empty() ? "controller" : path_, "expected an object");
    }

    // Unknown keys are reported (a misspelt field would otherwise be ignored); keys starting
    // with '_' are notes for people.
    void AllowOnly(std::initializer_list<const char*> keys) const {
        for (const auto& [key, unused] : value_.items()) {
            if (key.starts_with('_')) continue;
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
                Fail(Join(path_, key), "unknown field");
        }
    }
    bool Has(const char* key) const { return value_.contains(key); }
    std::string Path(const char* key) const { return Join(path_, key); }
    const json& Get(const char* key) const {
        if (!Has(key)) Fail(Path(key), "missing");
        return value_.at(key);
    }
    float Number(const char* key) const {
        const json& v = Get(key);
        if (!v.is_number()) Fail(Path(key), "expected a number");
        return v.get<float>();
    }
    float Number(const char* key, float fallback) const { return Has(key) ? Number(key) : fallback; }
    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        const json& v = Get(key);
        if (!v.is_boolean()) Fail(Path(key), "expected true or false");
        return v.get<bool>();
    }
    std::string Text(const char* key) const {
        const json& v = Get(key);
        if (!v.is_string()) Fail(Path(key), "expected a text");
        return v.get<std::string>();
    }
    std::string Text(const char* key, const std::string& fallback) const {
        return Has(key) ? Text(key) : fallback;
    }
    const json& Array(const char* key) const {
        const json& v = Get(key);
        if (!v.is_array()) Fail(Path(key), "expected a list");
        return v;
    }

private:
    const json& value_;
    std::string path_;
};

OpArg ReadArg(const json& v, const std::string& path) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    Fail(path, "expected a number, true or false, or a text");
}

void ReadEvent(AnimatorController& c, const std::string& state, float length, const json& v,
               const std::string& path) {
    Fields f(v, path);
    f.AllowOnly({"time", "operation", "args"});
    const float time = f.Number("time");
    if (time < 0.0f || time > length)
        Fail(f.Path("time"), "must be within the state's length (0 to " + std::to_string(length) + ")");
    std::vector<OpArg> args;
    if (f.Has("args")) {
        const json& list = f.Array("args");
        for (size_t i = 0; i < list.size(); ++i) args.push_back(ReadArg(list[i], Index(f.Path("args"), i)));
    }
    c.AddEvent(state, time, f.Text("operation"), std::move(args));
}

void ReadState(AnimatorController& c, const json& v, const std::string& path) {
    Fields f(v, path);
    f.AllowOnly({"name", "length", "loop", "events"});
    const std::string name = f.Text("name");
    if (name.empty() || name == AnimatorController::kAnyState) Fail(f.Path("name"), "is not a usable state name");
    if (c.StateIndex(name) >= 0) Fail(f.Path("name"), "a state \"" + name + "\" is already listed");
    const float length = f.Number("length", 0.0f);
    if (length < 0.0f) Fail(f.Path("length"), "must not be negative");
    const bool loop = f.Bool("loop", false);
    if (loop && length <= 0.0f) Fail(f.Path("length"), "a looping state needs a length above 0");
    c.AddState(name, length, loop);
    if (!f.Has("events")) return;
    const json& events = f.Array("events");
    for (size_t i = 0; i < events.size(); ++i) ReadEvent(c, name, length, events[i], Index(f.Path("events"), i));
}

std::string ReadStateName(const AnimatorController& c, const Fields& f, const char* key) {
    const std::string name = f.Text(key);
    if (c.StateIndex(name) < 0) Fail(f.Path(key), "no state named \"" + name + "\"");
    return name;
}

void ReadTransition(AnimatorController& c, const json& v, const std::string& path) {
    Fields f(v, path);
    f.AllowOnly({"from", "to", "trigger", "float", "greater", "less", "exitTime"});
    AnimatorTransition t;
    t.from = f.Text("from", AnimatorController::kAnyState);
    if (t.from != AnimatorController::kAnyState) ReadStateName(c, f, "from");
    t.to = ReadStateName(c, f, "to");
    const int conditions = int(f.Has("trigger")) + int(f.Has("float")) + int(f.Has("exitTime"));
    if (conditions != 1)
        Fail(path, "needs exactly one of \"trigger\", \"float\" (with \"greater\" or \"less\") or \"exitTime\"");
    if (f.Has("trigger")) {
        t.condition = TransitionCondition::Trigger;
        t.parameter = f.Text("trigger");
    } else if (f.Has("float")) {
        t.parameter = f.Text("float");
        if (f.Has("greater") == f.Has("less")) Fail(f.Path("float"), "needs one of \"greater\" or \"less\"");
        t.condition = f.Has("greater") ? TransitionCondition::Greater : TransitionCondition::Less;
        t.threshold = f.Number(f.Has("greater") ? "greater" : "less");
    } else {
        if (!f.Bool("exitTime", false)) Fail(f.Path("exitTime"), "only true makes sense here");
        t.condition = TransitionCondition::ExitTime;
    }
    if (f.Has("greater") && t.condition != TransitionCondition::Greater) Fail(f.Path("greater"), "only goes with \"float\"");
    if (f.Has("less") && t.condition != TransitionCondition::Less) Fail(f.Path("less"), "only goes with \"float\"");
    c.AddTransition(std::move(t));
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorController AnimatorController::FromJson(const json& json) {
    Fields f(json, "");
    f.AllowOnly({"name", "defaultState", "states", "transitions"});
    AnimatorController c(f.Text("name", ""));
    const auto& states = f.Array("states");
    if (states.empty()) Fail("states", "a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) ReadState(c, states[i], Index("states", i));
    if (f.Has("defaultState")) c.SetDefaultState(ReadStateName(c, f, "defaultState"));
    if (f.Has("transitions")) {
        const auto& transitions = f.Array("transitions");
        for (size_t i = 0; i < transitions.size(); ++i) ReadTransition(c, transitions[i], Index("transitions", i));
    }
    return c;
}

AnimatorController& AnimatorController::AddState(std::string name, float length, bool loop) {
    if (StateIndex(name) >= 0) throw std::invalid_argument("controller " + name_ + " already has a state " + name);
    states_.push_back(AnimatorState{std::move(name), std::max(0.0f, length), loop && length > 0.0f, {}});
    if (defaultState_ < 0) defaultState_ = 0;
    return *this;
}

AnimatorController& AnimatorController::AddEvent(std::string_view state, float time, std::string operation,
                                                 std::vector<OpArg> args) {
    auto& events = states_[RequireState(state, "event")].events;
    AnimationEvent event{time, std::move(operation), std::move(args)};
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    if (transition.from.empty()) transition.from = kAnyState;
    const int from = transition.from == kAnyState ? -1 : RequireState(transition.from, "transition source");
    const int to = RequireState(transition.to, "transition target");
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

AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
    defaultState_ = RequireState(name, "default state");
    return *this;
}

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

int AnimatorController::RequireState(std::string_view name, const char* role) const {
    const int index = StateIndex(name);
    if (index < 0)
        throw std::invalid_argument(std::string(role) + " names no state of controller " + name_ + ": " +
                                    std::string(name));
    return index;
}

}  // namespace rr
