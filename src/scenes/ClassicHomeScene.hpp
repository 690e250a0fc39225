#pragma once

#include <memory>

#include "platform/core/World.hpp"
#include "platform/document/SceneDocument.hpp"

namespace rr {

// The classic edition's home: its document, the showroom's cars from the classic car
// catalog, and the classic sound manager with its two players, which a document cannot make.
class ClassicHomeScene {
public:
    static SceneBuild MakeBuild(std::shared_ptr<const SceneDocument> document);
    static void Build(const std::shared_ptr<const SceneDocument>& document, Scene& scene);
};

}  // namespace rr
