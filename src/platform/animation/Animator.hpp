#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/animation/AnimatorController.hpp"
#include "platform/core/Component.hpp"

namespace rr {

// Plays an AnimatorController: holds the current state and its time, the trigger and float
// parameters, and calls the states' events as their times pass. It draws nothing; a face
// animates from CurrentStateName() and NormalizedTime().
//
// Each frame: transitions whose conditions hold are taken (up to kMaxTransitionsPerFrame,
// so zero-length states chain through in one frame), then the state's time advances by
// the frame's delta times `speed`. Entering a state fires its events at time 0; every
// other event fires once per pass through its time, on every loop of a looping state.
// A failing event is logged as an error.
//
// Triggers stay set until a transition consumes them, one trigger for one transition.
// Swapping the controller starts the new one's default state and keeps only the set
// triggers that the new controller tests; float values are the animator's and are kept.
// Disabling the component resets it to the default state on re-enable, unless
// keepStateOnDisable.
class Animator : public Component {
public:
    static constexpr int kMaxTransitionsPerFrame = 8;

    float speed = 1.0f;
    // Real time instead of game time: keeps animating at time scale 0 (pause menus).
    bool unscaledTime = false;
    bool keepStateOnDisable = false;

    // FNV-1a of the name's bytes as a signed 32-bit id: the same on every run and machine.
    static int StringToHash(std::string_view name);
    // The name an id was made from (any name hashed in this process), or "#<id>".
    static std::string HashToString(int id);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id) { triggers_.erase(id); }
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    bool IsTriggerSet(int id) const { return triggers_.count(id) > 0; }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value) { floats_[id] = value; }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;

    // Jumps to a state at its start (an unknown name is logged and changes nothing).
    void Play(std::string_view state);

    // Empty without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const;
    // Seconds into the current pass of the state.
    float StateTime() const { return static_cast<float>(time_); }
    // 0..1 through a non-looping state (1 once ended, and for a zero-length state); for a
    // looping state the whole part counts the loops played.
    float NormalizedTime() const;

    // Names of the triggers set since the last take, in order (repeats included).
    std::vector<std::string> TakeFiredTriggers();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void Restart();
    void Enter(int state);
    bool TakeTransition(const AnimatorController& controller);
    bool ConditionHolds(const AnimatorTransition& t, const AnimatorController::Link& link);
    bool StateEnded() const;
    void Advance(const AnimatorController& controller, double dt);
    // Fires the events of this pass due by now; false if one of them changed the state.
    bool FireDueEvents(const AnimatorState& state);

    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    double time_ = 0.0;
    int loops_ = 0;
    size_t nextEvent_ = 0;
    bool entryPending_ = false;
    bool resetOnEnable_ = false;
    std::uint64_t generation_ = 0;  // bumped on every state entry
    std::unordered_set<int> triggers_;
    std::unordered_map<int, float> floats_;
    std::vector<std::string> firedTriggers_;
};

}  // namespace rr
