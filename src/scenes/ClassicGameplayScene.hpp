#pragma once

#include <memory>

#include "platform/core/World.hpp"
#include "platform/document/SceneDocument.hpp"

namespace rr {

// The classic edition's gameplay scene (scenes/classic_gameplay.json): the run controller,
// the intro and vehicle cameras, the explosion, the HUD and the panels, and the classic
// sound manager with its two players, which a document cannot make. The level and the car
// come in when the controller starts.
class ClassicGameplayScene {
public:
    static SceneBuild MakeBuild(std::shared_ptr<const SceneDocument> document);
};

}  // namespace rr
