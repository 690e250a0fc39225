#pragma once

#include <memory>

#include "platform/core/World.hpp"
#include "platform/document/SceneDocument.hpp"

namespace rr {

// Build index 0: the loading screen with its percentage counter (scenes/loading.json).
class LoadingScene {
public:
    static SceneBuild MakeBuild(std::shared_ptr<const SceneDocument> document);
};

}  // namespace rr
