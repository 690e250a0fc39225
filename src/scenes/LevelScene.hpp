#pragma once

#include <memory>

#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "scenes/LevelFile.hpp"

namespace rr {

// A level's scene, built from its file: the track pieces (collider and visible solid each),
// the rails, the finish gate, the hurdles, obstacles and props on them, the trigger volumes
// ("Finish", "Hurdle", and the "Respawner" falling zone under the whole track), the `Level`
// with its figures, its "SpawnPoint" and "FinishPoint" and the autopilot's route, the
// slow-motion shots of the big jumps, and the level's sky, fog and sun.
class LevelScene {
public:
    static void Build(Scene& scene, const LevelFile& level);
    // The build table's entry for the level: "Level<number>".
    static SceneBuild MakeBuild(std::shared_ptr<const LevelFile> level);
};

}  // namespace rr
