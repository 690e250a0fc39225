#include "scenes/GameBuild.hpp"

#include "scenes/LoadingScene.hpp"
#include "scenes/MainMenuScene.hpp"
#include "scenes/MessageDialogScene.hpp"
#include "scenes/PersistentScene.hpp"

namespace rr {

// Build indices 0 to 4 are the fixed scenes; every scene after them is a level (level n at
// n + 5), so the level count is the scene count minus 5. The level scenes are appended here,
// one per level file, in level order.
BuildTable GameBuild() {
    return {
        {"Loading", LoadingScene::Build},
        {"Persistent", PersistentScene::Build},
        {"MainMenu", MainMenuScene::Build},
        // The gameplay scene's content comes with the level run; it stands here so that the
        // dialog keeps build index 4.
        {"Gameplay", nullptr},
        {"MessageDialog", MessageDialogScene::Build},
    };
}

}  // namespace rr
