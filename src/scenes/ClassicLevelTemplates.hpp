#pragma once

#include <memory>
#include <string>

#include "platform/core/Template.hpp"
#include "scenes/LevelFile.hpp"

namespace rr {

class SceneObject;

// The classic game's levels as templates: every level file that AllGameLevelsInfo's
// LevelsPrefabs names, registered in the TemplateLibrary under exactly that name
// ("classic_levels/level01.json"), for the classic run to place into its gameplay scene.
//
// A placed level is one root object, "GeneratedLevel", holding the level's "Sun", "Track",
// "TrackThings" and "TrackVolumes" (the checkpoints "Checkpoint1", "Checkpoint2"... in track
// order, the pits and falling zone tagged "Respawner", the "FinishLine"), its
// "LevelStartSpawner" (where the car starts, facing the way it starts), and a LevelHandler
// whose current spawn point is the start spawner and whose route is the autopilot's line.
// Its volumes carry no TrackVolume: in the classic game the car's own collider reads them.
class ClassicLevelTemplates {
public:
    static constexpr const char* kRootName = "GeneratedLevel";
    static constexpr const char* kStartSpawnerName = "LevelStartSpawner";

    // Reads the catalog and every level file it names, and registers their templates.
    // Throws AssetError naming the file, the field and the problem when one cannot be used;
    // without a catalog there is nothing to register (the catalog says so when it is used).
    static void RegisterAll();
    static Template MakeTemplate(std::shared_ptr<const LevelFile> level);
    // Builds the level under `root` (as instantiating its template does).
    static void Build(SceneObject& root, const LevelFile& level);
};

}  // namespace rr
