#pragma once

#include <memory>

#include "platform/core/World.hpp"
#include "platform/document/SceneDocument.hpp"

namespace rr {

// Build index 3: the level run's scene, loaded together with the level's own scene
// (scenes/gameplay.json). It holds the run controller (Gameplay), the in-game panel choice,
// the cameras (the chase camera and the cinematic camera), the HUD with the on-screen
// driving controls, every in-level panel (pause, failure, one more chance, the respawn
// offer, completion, check more cars, rewards not available) and the starter that spawns
// the selected car at the level's spawn point. The document's templates "TryNewCarPanel"
// and "RateUsPanel" (the panels a finished level may put in front of the completion panel)
// are registered in the TemplateLibrary when the scene is built.
class GameplayScene {
public:
    static SceneBuild MakeBuild(std::shared_ptr<const SceneDocument> document);
};

}  // namespace rr
