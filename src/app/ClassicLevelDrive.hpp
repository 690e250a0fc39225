#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/LevelChecker.hpp"
#include "app/RunObserver.hpp"
#include "scenes/LevelFile.hpp"

namespace rr {

// One classic level driven by the autopilot: the level's template placed at the origin of
// a fresh headless world, the selected car put at its start spawner, and the autopilot on
// the level's route until the car drives into the finish, a hurdle or a pit, or the classic
// clock (and half a minute more) runs out. What it saw is judged as the classic run judges
// it: every checkpoint must be taken, in order, before the finish.
class ClassicLevelDrive {
public:
    // The classic run's clock, the same for every level.
    static constexpr int kClockSeconds = 210;

    // Drives level `number` (from 1), whose file is `level`, registered as `templateName`.
    static LevelChecker::Result Drive(int number, const LevelFile& level, const std::string& templateName,
                                      double frameSeconds);
    // Why a drive that reached the finish does not count ("missed checkpoint 2"), or nothing
    // when it took checkpoints 1..count in that order first.
    static std::optional<std::string> CheckpointFault(const std::vector<RunObserver::Entry>& entries, int count);
};

}  // namespace rr
