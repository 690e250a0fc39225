/*
 * Builds a level's scene from one TrackLayout, first the track and then the Level object, so the
 * spawn, the finish and the autopilot's route come from the same layout as the road.
 */
#include "scenes/LevelScene.hpp"

#include "level_run/Level.hpp"
#include "platform/core/SceneObject.hpp"
#include "scenes/TrackBuilder.hpp"
#include "scenes/TrackLayout.hpp"

namespace rr {
namespace {

void BuildLevelObject(Scene& scene, const LevelFile& level, const TrackLayout& layout) {
    SceneObject& object = scene.CreateObject("Level");
    SceneObject& spawn = object.CreateChild("SpawnPoint");
    TrackBuilder::PlaceOnRoad(spawn, layout.Spawn());
    SceneObject& finish = object.CreateChild("FinishPoint");
    TrackBuilder::PlaceOnRoad(finish, layout.Finish());
    auto& component = object.AddComponent<Level>();
    component.LevelTime = level.time;
    component.LevelReward = level.reward;
    component.TotalLives = level.lives;
    component.SpawnPoint = Weak<SceneObject>(&spawn);
    component.FinishPoint = Weak<SceneObject>(&finish);
    // Begins as the same object as SpawnPoint.
    component.CurrentSpawnPoint = Weak<SceneObject>(&spawn);
    component.route = layout.Route();
}

}  // namespace

void LevelScene::Build(Scene& scene, const LevelFile& level) {
    const TrackLayout layout(level);
    TrackBuilder::Build(level, layout, [&scene](const std::string& name) -> SceneObject& { return scene.CreateObject(name); });
    BuildLevelObject(scene, level, layout);
}

// The lambda holds its own shared pointer, so the level lives as long as the build function does,
// however late that runs. The level must not be null, since its number is read at once: number 7
// gives "Level7".
SceneBuild LevelScene::MakeBuild(std::shared_ptr<const LevelFile> level) {
    SceneBuild entry;
    entry.name = "Level" + std::to_string(level->number);
    entry.build = [level](Scene& scene) { Build(scene, *level); };
    return entry;
}

}  // namespace rr
