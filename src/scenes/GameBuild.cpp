#include "scenes/GameBuild.hpp"

#include <memory>

#include "loading/BuildIndex.hpp"
#include "scenes/GameplayScene.hpp"
#include "scenes/LevelFile.hpp"
#include "scenes/LevelScene.hpp"
#include "scenes/LoadingScene.hpp"
#include "scenes/MainMenuScene.hpp"
#include "scenes/MessageDialogScene.hpp"
#include "scenes/PersistentScene.hpp"
#include "scenes/SceneDocuments.hpp"

namespace rr {

// The fixed scenes stand at their BuildIndex; every scene after them is a level, appended
// here one per level file, in level order.
BuildTable GameBuild() {
    BuildTable table(BuildIndex::kFirstLevel);
    table[BuildIndex::kLoading] = LoadingScene::MakeBuild(SceneDocuments::Load(SceneDocuments::kLoading));
    table[BuildIndex::kPersistent] = PersistentScene::MakeBuild(SceneDocuments::Load(SceneDocuments::kPersistent));
    table[BuildIndex::kMainMenu] = MainMenuScene::MakeBuild(SceneDocuments::Load(SceneDocuments::kMainMenu));
    table[BuildIndex::kGameplay] = GameplayScene::MakeBuild(SceneDocuments::Load(SceneDocuments::kGameplay));
    table[BuildIndex::kMessageDialog] = MessageDialogScene::MakeBuild(SceneDocuments::Load(SceneDocuments::kMessageDialog));
    // Every file is read before the game starts: one that cannot be used throws AssetError
    // here, so the game never runs with a half-read level.
    for (LevelFile& level : LevelFile::LoadAll())
        table.push_back(LevelScene::MakeBuild(std::make_shared<const LevelFile>(std::move(level))));
    return table;
}

}  // namespace rr
