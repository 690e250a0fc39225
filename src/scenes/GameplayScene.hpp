#pragma once

#include "platform/core/Scene.hpp"
#include "platform/core/Template.hpp"

namespace rr {

// Build index 3: the level run's scene, loaded together with the level's own scene. It
// holds the run controller (Gameplay), the in-game panel choice, the cameras (the chase
// camera and the cinematic camera), the HUD with the on-screen driving controls, every
// in-level panel (pause, failure, one more chance, the respawn offer, completion, check
// more cars, rewards not available) and the starter that spawns the selected car at the
// level's spawn point.
class GameplayScene {
public:
    static void Build(Scene& scene);
    // The panels a finished level may put in front of the completion panel, registered in
    // the TemplateLibrary as "TryNewCarPanel" and "RateUsPanel" (Build does it too).
    static void RegisterTemplates();
    static Template TryNewCarPanelTemplate();
    static Template RateUsPanelTemplate();
};

}  // namespace rr
