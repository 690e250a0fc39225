#include "classic_run/ClassicRunRules.hpp"

#include <cmath>
#include <cstdio>

namespace rr {

std::string ClassicRunRules::ClockText(float secondsLeft) {
    const double t = std::isfinite(secondsLeft) && secondsLeft > 0.0f ? secondsLeft : 0.0;
    const long long minutes = static_cast<long long>(std::floor(t / 60.0));
    const long long seconds = static_cast<long long>(std::floor(t - 60.0 * static_cast<double>(minutes)));
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes, seconds);
    return text;
}

std::string ClassicRunRules::SpeedText(float kmh) {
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
    if (unlocked <= totalLevels && level == unlocked) return level + 1;
    return unlocked;
}

int ClassicRunRules::NextSelection(int selected, int unlocked) { return selected < unlocked ? selected + 1 : selected; }

}  // namespace rr
