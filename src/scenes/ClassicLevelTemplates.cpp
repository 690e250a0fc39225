/*
 * Turns each distinct level file named by the catalog into a template. The files are read at
 * registration, so a bad one fails there, while the objects are made later, from the shared and
 * unchanging LevelFile, each time the template's builder runs.
 */
#include "scenes/ClassicLevelTemplates.hpp"

#include <set>

#include "classic_run/AllGameLevelsInfo.hpp"
#include "classic_run/LevelHandler.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "scenes/TrackBuilder.hpp"
#include "scenes/TrackLayout.hpp"

namespace rr {

void ClassicLevelTemplates::RegisterAll() {
    const auto catalog = Assets::Load<AllGameLevelsInfo>(AllGameLevelsInfo::kAssetType);
    if (!catalog) return;
    std::set<std::string> registered;
    for (const std::string& file : catalog->LevelsPrefabs) {
        // A catalog listing level01, level02, level01 registers two templates: the repeat's insert
        // returns false and its file is not loaded again.
        if (!registered.insert(file).second) continue;
        TemplateLibrary::Register(file, MakeTemplate(std::make_shared<const LevelFile>(LevelFile::LoadClassic(file))));
    }
}

Template ClassicLevelTemplates::MakeTemplate(std::shared_ptr<const LevelFile> level) {
    // The closure shares ownership of the level, which keeps it alive as long as the template.
    return {kRootName, [level](SceneObject& root) { Build(root, *level); }};
}

void ClassicLevelTemplates::Build(SceneObject& root, const LevelFile& level) {
    const TrackLayout layout(level);
    TrackBuilder::Build(level, layout, [&root](const std::string& name) -> SceneObject& { return root.CreateChild(name); });
    SceneObject& start = root.CreateChild(kStartSpawnerName);
    TrackBuilder::PlaceOnRoad(start, layout.Spawn());
    auto& handler = root.AddComponent<LevelHandler>();
    handler.LevelStartSpawner = Weak<SceneObject>(&start);
    handler.CurrentSpawnPoint = Weak<SceneObject>(&start);
    handler.route = layout.Route();
}

}  // namespace rr
