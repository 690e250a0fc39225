#pragma once

#include "platform/core/World.hpp"

namespace rr {

// The game's build: which scene stands at which build index. The number of scenes decides
// how many levels the game has. Reads every level file under the assets root
// (AssetPaths::Root()/levels); throws AssetError, naming the file, the field and the
// problem, when one of them cannot be used.
BuildTable GameBuild();

}  // namespace rr
