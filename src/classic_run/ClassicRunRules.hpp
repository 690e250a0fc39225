#pragma once

#include <optional>
#include <string>

namespace rr {

// The classic level run's small rules, free of any scene: what the HUD shows, how the
// control-mode icons follow the mode, when a stored volume counts as on, and how progress
// moves on after a level.
class ClassicRunRules {
public:
    // The level clock's start, in seconds.
    static constexpr float kLevelSeconds = 210.0f;
    static constexpr int kCompletionCash = 5000;
    static constexpr int kCashVideoReward = 5000;
    // The run controller places at most this many levels, whatever the catalog holds.
    static constexpr int kHighestPlaceableLevel = 30;
    static constexpr int kRateUsLevel = 4;
    static constexpr int kCheckMoreCarsLevel = 5;

    // "{0:0}:{1:00}" of the whole minutes and seconds left: 209 shows 3:29, 0 shows 0:00.
    static std::string ClockText(float secondsLeft);
    // The speed truncated toward zero and " KPH": 87.9 shows "87 KPH".
    static std::string SpeedText(float kmh);
    // A stored sound or music value is on only when it is exactly 1.
    static bool IsOn(float storedVolume) { return storedVolume == 1.0f; }

    // Which control-mode icon is enabled. The button icon stands for the steering-wheel
    // mode being on (pressing it goes back to buttons), the steering icon for the button mode.
    struct ControlIcons {
        bool buttonImage = false;
        bool steeringImage = false;
    };
    // The icons for a mode (0 buttons, 2 steering wheel); none for tilt or an unknown mode.
    static std::optional<ControlIcons> IconsFor(int mobileMode);
    // The mode a press of the control-mode toggle switches to: buttons and steering wheel
    // swap; tilt (or an unknown mode) stays.
    static std::optional<int> SwitchedMode(int mobileMode);

    // The highest unlocked level after level n is completed: the next one opens only when n
    // was the furthest, and never beyond the level after the last.
    static int UnlockedAfterCompletion(int level, int unlocked, int totalLevels);
    // The level selected by "next level": the next one while it is unlocked, else the same.
    static int NextSelection(int selected, int unlocked);
    // "level_start" / "level_complete" followed by the level number: level_start3.
    static std::string LevelEvent(const char* prefix, int level) { return prefix + std::to_string(level); }
};

}  // namespace rr
