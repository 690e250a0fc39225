#pragma once

#include <iosfwd>
#include <optional>

#include "app/GameSession.hpp"

namespace rr {

// What `ramprush` does where there is no window: boots the game, starts the first level the
// way the main menu's play button does, lets the autopilot drive it to the finish, and tells
// on `out` each step a player would have seen: the scenes coming and going, the countdown,
// the drive with its jumps, wrecks and respawns, the finish, the reward, the stars and the
// level it unlocks, and the panel that closes the run.
class HeadlessDemo {
public:
    // Game seconds the demo may take at most when no limit is given: far more than the
    // boot, the loading screen, a level's time and a respawn offer together.
    static constexpr double kSafetyLimit = 900.0;

    // 0 when the level was finished (or `seconds` of the game's time went by first, as the
    // caller asked), 1 when it failed or never ended.
    static int Run(GameSession& session, std::optional<double> seconds, std::ostream& out);
};

}  // namespace rr
