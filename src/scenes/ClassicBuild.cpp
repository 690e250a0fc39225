#include "scenes/ClassicBuild.hpp"

#include "loading/BuildIndex.hpp"
#include "scenes/ClassicBootScene.hpp"
#include "scenes/ClassicGameplayScene.hpp"
#include "scenes/ClassicHomeScene.hpp"
#include "scenes/ClassicLevelTemplates.hpp"
#include "scenes/SceneDocuments.hpp"

namespace rr {

BuildTable ClassicBuild() {
    BuildTable table(BuildIndex::Classic::kSceneCount);
    table[BuildIndex::Classic::kBoot] = ClassicBootScene::MakeBuild(SceneDocuments::Load(SceneDocuments::kClassicBoot));
    table[BuildIndex::Classic::kHome] = ClassicHomeScene::MakeBuild(SceneDocuments::Load(SceneDocuments::kClassicHome));
    table[BuildIndex::Classic::kGameplay] =
        ClassicGameplayScene::MakeBuild(SceneDocuments::Load(SceneDocuments::kClassicGameplay));
    // Every level is read before the game starts, so it never runs with a half-read level.
    ClassicLevelTemplates::RegisterAll();
    return table;
}

}  // namespace rr
