#pragma once

#include <iosfwd>
#include <optional>

#include "app/GameSession.hpp"

namespace rr {

// What `ramprush --classic` does where there is no window: boots the classic edition and
// plays its first level the way a player reaches it from the home, by its buttons (the
// privacy question accepted, the home's PLAY, the level list's LEVEL 1, the garage's PLAY),
// through the loading overlay and the intro with its 3-2-1-Go count; then the autopilot
// drives (LevelHandler.DriveWithAutopilot). It tells on `out` what a player would have seen:
// the scenes, the count, each checkpoint with the speed and gear on the HUD, the jumps, a
// second life, a continue offer or the failure, the finish with its cash and the level it
// unlocks, and the complete panel.
class ClassicHeadlessDemo {
public:
    // Game seconds the demo may take at most when no limit is given: far more than the
    // privacy question, two loading overlays, the intro, the level's clock and a continue
    // offer together.
    static constexpr double kSafetyLimit = 900.0;

    // 0 when level 1 was finished (or `seconds` of the game's time went by first, as the
    // caller asked), 1 when it failed, never ended or could not be reached.
    static int Run(GameSession& session, std::optional<double> seconds, std::ostream& out);
};

}  // namespace rr
