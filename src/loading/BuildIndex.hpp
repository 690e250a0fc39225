#pragma once

namespace rr {

// Where each fixed scene stands in the game's build (scenes/GameBuild.cpp lists them by
// these names). Every scene after the fixed ones is a level: level n at kFirstLevel + n, so
// the level count is the scene count minus kFirstLevel.
namespace BuildIndex {
inline constexpr int kLoading = 0;
inline constexpr int kPersistent = 1;
inline constexpr int kMainMenu = 2;
inline constexpr int kGameplay = 3;
inline constexpr int kMessageDialog = 4;
inline constexpr int kFirstLevel = 5;
}  // namespace BuildIndex

}  // namespace rr
