#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.hpp"

namespace rr {

class GameSession;

// Drives levels headless with the autopilot, through the game's own flow: a fresh game on
// an in-memory save file boots to the menu, the level is selected and the gameplay scene
// loaded with it, the countdown runs, and once the car is released the autopilot takes it
// along the level's route until the finish, a wreck, the time running out, or a limit.
class LevelChecker {
public:
    // What one drive showed.
    struct Result {
        int level = 0;             // counted from 1
        int levelTime = 0;         // LevelTime, s
        bool finished = false;
        double seconds = 0.0;      // game time from the release to the finish line
        std::string why;           // when not finished
        double longestAir = 0.0;   // s with no wheel on the ground, the longest flight
        int jumps = 0;             // flights of at least kJumpSeconds
        int physicsSteps = 0;

        // Finished with at least a tenth of the time left.
        bool Passed() const;
        // "level 3: finished in 41.2 s of 60 s" or "level 3: NOT finished: <why>".
        std::string Line() const;
    };

    struct Options {
        std::string argv0;
        std::optional<std::string> assetsDir;
        // Real seconds per frame (the game's own frames are 1/60 s).
        double frameSeconds = 1.0 / 60.0;
    };

    // A flight this long counts as a jump.
    static constexpr double kJumpSeconds = 0.5;
    static constexpr double kLeastShareLeft = 0.1;
    // Frames the game may take to reach the menu, and to bring a level in and count down.
    static constexpr int kBootFrameLimit = 1200;
    static constexpr int kStartFrameLimit = 1800;
    // Game seconds past the level's own time before a drive is given up.
    static constexpr double kOvertime = 30.0;

    explicit LevelChecker(Options options);

    // Finds the assets and reads the build (every level file). On failure `error` is one line.
    bool Prepare(std::string& error);
    int LevelCount() const;
    Result Check(int level);
    // Checks one level (1..LevelCount()) or all, a line each on `out`; 0 when every one
    // passed, 1 when one did not (and why on `err`), 2 when the level number is not there.
    int Run(std::optional<int> level, std::ostream& out, std::ostream& err);

    // The same drive on a session the caller booted at the menu (the headless demo's).
    // `onFrame` runs after every frame.
    static Result Drive(GameSession& session, int level, double frameSeconds,
                        const std::function<void()>& onFrame = {});
    // Everything a fresh game in the same process must not inherit from the last one.
    static void ResetGameStatics();
    // Runs frames until the main menu is up; false if it did not come.
    static bool BootToMenu(GameSession& session, double frameSeconds);

private:
    Options options_;
    BuildTable build_;
};

}  // namespace rr
