#pragma once

#include <memory>

#include "platform/core/World.hpp"
#include "platform/document/SceneDocument.hpp"

namespace rr {

// Build index 1 (scenes/persistent.json): what outlives every change of screen. The sound
// manager's players come from the clip catalog, and the ad start-up takes the build's ad
// settings, once the document is built.
class PersistentScene {
public:
    static SceneBuild MakeBuild(std::shared_ptr<const SceneDocument> document);
};

}  // namespace rr
