#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace rr {

class Camera;
class SceneObject;

// A slow-motion shot from a camera of its own, played each time the player's car enters
// this trigger volume: fade, the game at a tenth of its speed for 3 s of real time, fade,
// back to normal speed and the main camera.
class CutScene : public Component {
public:
    static constexpr float kSlowTimeScale = 0.1f;
    static constexpr float kFadeSeconds = 0.5f;  // real time
    static constexpr float kShotSeconds = 2.0f;  // real time

    // The main camera, taken before the first frame.
    Weak<Camera> cam;
    Weak<SceneObject> CutSceneCamera;

    Routine PlayCutScene();

protected:
    void OnStart() override;
    void OnTriggerEntered(SceneObject& other) override;
};

}  // namespace rr
