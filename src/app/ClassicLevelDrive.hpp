#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/LevelChecker.hpp"
#include "app/RunObserver.hpp"

namespace rr {

class GameSession;

// One classic level driven by the autopilot through the classic game's own flow: a fresh
// classic game on an in-memory save accepts the privacy request and comes to its home, the
// level is selected and the gameplay scene loaded as the home's play button does, and once
// the intro has handed the car over the autopilot drives the level's route. The drive ends
// at the level's completion, at the first step of the failure ladder (a fall into a
// "Respawner" volume or a hurdle hit), at the level-failed panel, or when the classic clock
// and half a minute more have run out. Every checkpoint must have been taken, in order,
// before the finish.
class ClassicLevelDrive {
public:
    // The classic run's clock, the same for every level.
    static constexpr int kClockSeconds = 210;
    // Past the clock, a drive that has neither finished nor failed is given up.
    static constexpr double kOvertime = 30.0;

    // Drives level `number` (from 1) of the classic game with `options`' assets, on a game
    // of its own (its own world, build and level templates on this thread). `checkpoints`
    // is how many the level has.
    static LevelChecker::Result Drive(const LevelChecker::Options& options, int number, int checkpoints);
    // Why a drive that reached the finish does not count ("missed checkpoint 2"), or nothing
    // when it took checkpoints 1..count in that order first.
    static std::optional<std::string> CheckpointFault(const std::vector<RunObserver::Entry>& entries, int count);

private:
    // Frames until the home scene is in and the loading overlay gone; false if it never is.
    static bool BootToHome(GameSession& session, double frameSeconds);
    // Selects level `number`, loads the gameplay scene and runs frames until the intro is
    // over; why not, when it never is.
    static std::optional<std::string> StartLevel(GameSession& session, int number, double frameSeconds);
    static void DriveToTheEnd(GameSession& session, int checkpoints, double frameSeconds, LevelChecker::Result& result);
};

}  // namespace rr
