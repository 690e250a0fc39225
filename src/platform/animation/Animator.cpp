/*
 * Runs a state machine once per frame: OnFrame fires the entry events of a newly entered state and
 * takes transitions, then Advance moves the time and fires the events it passes. States are
 * entered through Enter, which rewinds the time, the loop count and the event cursor and bumps
 * generation_. An event's operation may itself call Play, so FireDueEvents compares generation_
 * after each call and gives up the old state's pass when it has moved.
 */
#include "platform/animation/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"

namespace rr {
namespace {

// Time steps add up in floating point: 15 frames of 1/60 s must reach an event at 0.25 s.
constexpr double kTimeSlack = 1e-5;
// Bounds the work when a very short loop meets a long frame. Passes skipped beyond it fire no
// events and are not counted in loops_.
constexpr int kMaxLoopsPerFrame = 64;

struct HashNames {
    std::mutex mutex;
    std::unordered_map<int, std::string> names;
};

HashNames& hashNames() {
    static HashNames table;
    return table;
}

// Has static lifetime because CurrentStateName returns it by reference.
const std::string kNoState;

}  // namespace

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    // Unsigned, because a signed char would sign-extend bytes above 127 and give another hash.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    const int id = static_cast<int>(hash);
    HashNames& table = hashNames();
    std::lock_guard lock(table.mutex);
    // The first name stored under an id stays, so a later name with the same hash is reported as
    // the first one.
    table.names.try_emplace(id, name);
    return id;
}

std::string Animator::HashToString(int id) {
    HashNames& table = hashNames();
    std::lock_guard lock(table.mutex);
    auto it = table.names.find(id);
    return it != table.names.end() ? it->second : "#" + std::to_string(id);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    std::erase_if(triggers_, [&](int id) { return !controller_ || !controller_->UsesParameter(id); });
    Restart();
}

void Animator::SetTrigger(int id) {
    // Setting a trigger twice before it is consumed leaves one entry here, good for one
    // transition, but two in firedTriggers_.
    triggers_.insert(id);
    firedTriggers_.push_back(HashToString(id));
}

// A float that was never set reads as 0, so a Less transition with threshold 0.5 holds from the
// start.
float Animator::GetFloat(int id) const {
    auto it = floats_.find(id);
    return it != floats_.end() ? it->second : 0.0f;
}

void Animator::Play(std::string_view state) {
    const int index = controller_ ? controller_->StateIndex(state) : -1;
    if (index < 0) {
        Log::Error("Animator on " + Obj().Path() + ": no state \"" + std::string(state) + "\" to play");
        return;
    }
    Enter(index);
}

const std::string& Animator::CurrentStateName() const {
    return state_ >= 0 ? controller_->States()[state_].name : kNoState;
}

bool Animator::IsInState(std::string_view name) const { return state_ >= 0 && CurrentStateName() == name; }

// With length 2, time 0.5 and 3 loops played, a looping state gives 3.25; a non-looping one at the
// same time gives 0.25.
float Animator::NormalizedTime() const {
    if (state_ < 0) return 0.0f;
    const AnimatorState& s = controller_->States()[state_];
    if (s.length <= 0.0f) return 1.0f;
    const double part = time_ / s.length;
    return static_cast<float>(s.loop ? loops_ + part : std::min(1.0, part));
}

std::vector<std::string> Animator::TakeFiredTriggers() {
    std::vector<std::string> taken;
    taken.swap(firedTriggers_);
    return taken;
}

void Animator::OnEnabled() {
    if (resetOnEnable_) Restart();
    resetOnEnable_ = false;
}

void Animator::OnDisabled() { resetOnEnable_ = !keepStateOnDisable; }

void Animator::Restart() {
    state_ = -1;
    if (controller_ && controller_->DefaultStateIndex() >= 0) Enter(controller_->DefaultStateIndex());
}

// Calls no events itself, so Play from inside an operation does not nest another state's events.
// The generation moves even when the same state is entered again, which ends its old pass too.
void Animator::Enter(int state) {
    state_ = state;
    time_ = 0.0;
    loops_ = 0;
    nextEvent_ = 0;
    entryPending_ = true;  // the time-0 events fire in the next frame's pass
    ++generation_;
}

void Animator::OnFrame() {
    if (!controller_ || state_ < 0) return;
    if (!unscaledTime && Time::TimeScale() <= 0.0f) return;
    // Kept alive here: an event may swap the controller.
    const std::shared_ptr<const AnimatorController> controller = controller_;
    // Nine rounds for eight transitions: after the eighth, one more round fires the entry events
    // of the state just reached, then breaks before a ninth is tried. A state change made by an
    // entry event uses up a round too.
    for (int taken = 0; taken <= kMaxTransitionsPerFrame; ++taken) {
        if (controller != controller_) return;  // an event swapped it; the new one starts next frame
        if (entryPending_) {
            entryPending_ = false;
            if (!FireDueEvents(controller->States()[state_])) continue;
        }
        if (taken == kMaxTransitionsPerFrame || !TakeTransition(*controller)) break;
    }
    if (controller != controller_ || entryPending_) return;  // the chain goes on next frame
    const float delta = unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // A negative speed holds the state still, as time never runs backwards.
    Advance(*controller, std::max(0.0, double(delta) * speed));
}

bool Animator::TakeTransition(const AnimatorController& controller) {
    const auto& transitions = controller.Transitions();
    const auto& links = controller.Links();
    for (size_t i = 0; i < transitions.size(); ++i) {
        const auto& link = links[i];
        // A transition with a named source may lead back to that same state; only those from any
        // state skip the current one.
        if (link.from >= 0 ? link.from != state_ : link.to == state_) continue;
        if (!ConditionHolds(transitions[i], link)) continue;
        if (transitions[i].condition == TransitionCondition::Trigger) triggers_.erase(link.parameterId);
        Enter(link.to);
        return true;
    }
    return false;
}

bool Animator::ConditionHolds(const AnimatorTransition& t, const AnimatorController::Link& link) {
    switch (t.condition) {
        case TransitionCondition::Trigger: return IsTriggerSet(link.parameterId);
        case TransitionCondition::Greater: return GetFloat(link.parameterId) > t.threshold;
        case TransitionCondition::Less: return GetFloat(link.parameterId) < t.threshold;
        case TransitionCondition::ExitTime: return StateEnded();
    }
    return false;
}

bool Animator::StateEnded() const {
    const AnimatorState& s = controller_->States()[state_];
    return s.loop ? loops_ > 0 : time_ + kTimeSlack >= s.length;
}

void Animator::Advance(const AnimatorController& controller, double dt) {
    const AnimatorState& s = controller.States()[state_];
    time_ += dt;
    if (!s.loop) {
        time_ = std::min(time_, double(s.length));
        FireDueEvents(s);
        return;
    }
    for (int wraps = 1; time_ + kTimeSlack >= s.length; ++wraps) {
        // The slack lets a pass end slightly before its length, where the difference would be
        // negative.
        double over = std::max(0.0, time_ - s.length);
        // Stops at the end first so the rest of this pass's events fire before the next pass
        // begins. With length 0.5, time 0.4 and a step of 0.7, the time is 1.1; the first wrap
        // leaves 0.6, the second 0.1, and loops_ grows by 2.
        time_ = s.length;
        if (!FireDueEvents(s)) return;
        if (wraps >= kMaxLoopsPerFrame) over = std::fmod(over, double(s.length));  // skip ahead
        time_ = over;
        ++loops_;
        nextEvent_ = 0;
        if (!FireDueEvents(s) || wraps >= kMaxLoopsPerFrame) return;
    }
    FireDueEvents(s);
}

bool Animator::FireDueEvents(const AnimatorState& state) {
    const std::uint64_t generation = generation_;
    while (nextEvent_ < state.events.size() && state.events[nextEvent_].time <= time_ + kTimeSlack) {
        // The cursor moves before the call: the operation may enter a state, which sets it to 0,
        // and a later increment would skip that state's first event.
        const AnimationEvent& event = state.events[nextEvent_++];
        const OpResult result = Operations::Call(event.operation, event.args);
        if (!result) Log::Error("Animator on " + Obj().Path() + ", state " + state.name + ": " + result.message());
        if (generation != generation_) return false;
    }
    return true;
}

}  // namespace rr
