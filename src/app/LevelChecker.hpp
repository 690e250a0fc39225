#pragma once

#include <glm/vec3.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/RunObserver.hpp"
#include "platform/core/World.hpp"
#include "scenes/LevelFile.hpp"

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
        int jumps = 0;             // flights of at least kJumpSeconds over a gap
        int physicsSteps = 0;
        std::vector<RunObserver::Flight> flights;
        std::vector<double> jumpSeconds;  // the jumps' flights, in order
        std::vector<double> checkpointSeconds;  // classic: when each checkpoint was taken, in order

        // Finished with at least a tenth of the time left.
        bool Passed() const;
        // "level 3: finished in 41.2 s of 60 s" or "level 3: NOT finished: <why>".
        std::string Line() const;
        // The share of LevelTime the drive used (0 when not finished).
        double ShareUsed() const;
    };

    // What a level file puts in the driver's way.
    struct Facts {
        int checkpoints = 0;
        int hurdles = 0;
        int movingHurdles = 0;
        int obstacles = 0;  // solid blocks on the road
        int movingObstacles = 0;
        int props = 0;  // scenery
        int gaps = 0;
        double longestGap = 0.0;  // m
        double narrowest = 0.0;   // m, the narrowest piece of road
        // A hurdle or obstacle counts once, a moving one twice.
        int Hazards() const;
        static Facts Of(const LevelFile& level);
    };

    // What --verbose adds under a level's line: its jumps, what stands in the way, the
    // share of the time used.
    struct Report {
        Result result;
        Facts facts;
        // What stands on the road that should stand beside it (see SceneryClearance).
        std::vector<std::string> onRoad;
        std::string Detail() const;
    };

    struct Options {
        std::string argv0;
        std::optional<std::string> assetsDir;
        // Real seconds per frame (the game's own frames are 1/60 s).
        double frameSeconds = 1.0 / 60.0;
        // Levels driven at once, each on its own thread with its own world (0: one per core).
        int threads = 0;
        // The classic game's levels (AllGameLevelsInfo's), against the classic run's clock.
        bool classic = false;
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
    // The drive; its jumps are its long flights over the level's gaps.
    Result Check(int level);
    // The drive with the level's facts.
    Report CheckInDetail(int level);
    // Checks one level (1..LevelCount()) or all, a line each on `out` in level order (and
    // with `verbose` the detail under it); 0 when every one passed, 1 when one did not (and
    // why on `err`), 2 when the level number is not there. All levels are driven on up to
    // Options::threads threads at once; the lines are the same as one after another.
    int Run(std::optional<int> level, std::ostream& out, std::ostream& err, bool verbose = false);
    // The drives of levels first..last, on `threads` threads (each level on a fresh world
    // of its thread); `done` gets each report in level order as soon as it and those
    // before it are in.
    void CheckAll(int first, int last, int threads, const std::function<void(const Report&)>& done);

    // The same drive on a session the caller booted at the menu (the benchmark's), with
    // its flights but no jumps counted: telling a jump needs the level file (Check does it).
    // `onFrame` runs after every frame.
    static Result Drive(GameSession& session, int level, double frameSeconds,
                        const std::function<void()>& onFrame = {});
    // Runs frames until the main menu is up; false if it did not come.
    static bool BootToMenu(GameSession& session, double frameSeconds);

    // How the lines write seconds ("41.2") and places ("(-1, -13, -262)").
    static std::string OneDecimal(double value);
    static std::string Place(glm::vec3 p);

private:
    static void CountJumps(const LevelFile& file, Result& result);
    int ThreadsFor(int levels) const;
    void Print(const Report& report, std::ostream& out, std::ostream& err, bool verbose, int& status) const;

    bool PrepareClassic(std::string& error);

    Options options_;
    BuildTable build_;
    std::vector<LevelFile> levels_;
};

}  // namespace rr
