#pragma once

namespace rr {

// Where each fixed scene stands in the game's build (scenes/GameBuild.cpp lists them by
// these names). Every scene after the fixed ones is a level: level n at kFirstLevel + n, so
// the level count is the scene count minus kFirstLevel.
namespace BuildIndex {
// The scene the engine opens first, in either edition's build.
inline constexpr int kFirstScene = 0;

inline constexpr int kLoading = 0;
inline constexpr int kPersistent = 1;
inline constexpr int kMainMenu = 2;
inline constexpr int kGameplay = 3;
inline constexpr int kMessageDialog = 4;
inline constexpr int kFirstLevel = 5;

// The classic edition's build (scenes/ClassicBuild.cpp): the boot scene with the loading
// panel, the home (menu) scene and the gameplay scene.
namespace Classic {
inline constexpr int kBoot = 0;
inline constexpr int kHome = 1;
inline constexpr int kGameplay = 2;
inline constexpr int kSceneCount = 3;
}  // namespace Classic

static_assert(kLoading == kFirstScene && Classic::kBoot == kFirstScene);
}  // namespace BuildIndex

}  // namespace rr
