#pragma once

#include <memory>
#include <string>

#include "platform/core/World.hpp"
#include "platform/document/SceneDocument.hpp"

namespace rr {

// A scene that is its document and nothing more.
class DocumentScene {
public:
    static SceneBuild MakeBuild(std::string name, std::shared_ptr<const SceneDocument> document);
};

}  // namespace rr
