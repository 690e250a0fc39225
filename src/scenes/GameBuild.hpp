#pragma once

#include "platform/core/World.hpp"

namespace rr {

// The game's build: which scene stands at which build index. The number of scenes decides
// how many levels the game has.
BuildTable GameBuild();

}  // namespace rr
