/*
 * Turns plain numbers into HUD text, icon states, control modes and progress values. It holds no
 * state and stores nothing: callers pass in the saved values and save the results.
 */
#include "classic_run/ClassicRunRules.hpp"

#include <cmath>
#include <cstdio>

#include "level_run/Gameplay.hpp"

namespace rr {

// The same "{0:0}:{1:00}" clock the current level run shows.
std::string ClassicRunRules::ClockText(float secondsLeft) { return Gameplay::FormatTime(secondsLeft); }

std::string ClassicRunRules::SpeedText(float kmh) {
    // NaN and infinity show as 0, since converting them to an integer is undefined.
    const double whole = std::isfinite(kmh) ? std::trunc(kmh) : 0.0;
    return std::to_string(static_cast<long long>(whole)) + " KPH";
}

std::optional<ClassicRunRules::ControlIcons> ClassicRunRules::IconsFor(int mobileMode) {
    if (mobileMode == 0) return ControlIcons{false, true};
    if (mobileMode == 2) return ControlIcons{true, false};
    return std::nullopt;
}

std::optional<int> ClassicRunRules::SwitchedMode(int mobileMode) {
    if (mobileMode == 0) return 2;
    if (mobileMode == 2) return 0;
    return std::nullopt;
}

int ClassicRunRules::UnlockedAfterCompletion(int level, int unlocked, int totalLevels) {
    // With 12 levels, completing 12 while 12 is unlocked gives 13; from then on the first test
    // fails and it stays 13.
    if (unlocked <= totalLevels && level == unlocked) return level + 1;
    return unlocked;
}

int ClassicRunRules::NextSelection(int selected, int unlocked) { return selected < unlocked ? selected + 1 : selected; }

}  // namespace rr
