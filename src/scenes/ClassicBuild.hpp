#pragma once

#include "platform/core/World.hpp"

namespace rr {

// The classic edition's build (`--classic`): the boot scene with the loading panel and the
// services that outlive every load, the home scene and the gameplay scene, at their
// BuildIndex::Classic places; and registers the classic levels' templates
// (ClassicLevelTemplates). Reads and checks their documents and the level files; throws
// AssetError, naming the file, the path and the problem, when one cannot be used.
BuildTable ClassicBuild();

}  // namespace rr
