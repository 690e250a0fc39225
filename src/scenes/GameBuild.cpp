#include "scenes/GameBuild.hpp"

#include <memory>

#include "scenes/GameplayScene.hpp"
#include "scenes/LevelFile.hpp"
#include "scenes/LevelScene.hpp"
#include "scenes/LoadingScene.hpp"
#include "scenes/MainMenuScene.hpp"
#include "scenes/MessageDialogScene.hpp"
#include "scenes/PersistentScene.hpp"
#include "scenes/SceneDocuments.hpp"

namespace rr {

// Build indices 0 to 4 are the fixed scenes; every scene after them is a level (level n at
// n + 5), so the level count is the scene count minus 5. The level scenes are appended here,
// one per level file, in level order.
BuildTable GameBuild() {
    BuildTable table = {
        LoadingScene::MakeBuild(SceneDocuments::Load(SceneDocuments::kLoading)),
        {"Persistent", PersistentScene::Build},
        {"MainMenu", MainMenuScene::Build},
        GameplayScene::MakeBuild(SceneDocuments::Load(SceneDocuments::kGameplay)),
        MessageDialogScene::MakeBuild(SceneDocuments::Load(SceneDocuments::kMessageDialog)),
    };
    // Every file is read before the game starts: one that cannot be used throws AssetError
    // here, so the game never runs with a half-read level.
    for (LevelFile& level : LevelFile::LoadAll())
        table.push_back(LevelScene::MakeBuild(std::make_shared<const LevelFile>(std::move(level))));
    return table;
}

}  // namespace rr
