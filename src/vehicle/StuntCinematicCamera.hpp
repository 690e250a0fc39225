#pragma once

#include <memory>
#include <string>

#include "platform/animation/AnimatorController.hpp"
#include "platform/core/Object.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"

namespace rr {

class Animator;
class SceneObject;

// The cinematic camera with the game's two sets of shots: the normal set and the countdown
// set, switched by SetCinematicCamera, and three shot triggers fired in turn by
// ChangeAnimation ("ChangeAnimation1", "ChangeAnimation2", "ChangeAnimation", ...).
class StuntCinematicCamera : public CinematicCamera {
public:
    static inline thread_local StuntCinematicCamera* Instance = nullptr;
    static constexpr const char* kTriggers[3] = {"ChangeAnimation", "ChangeAnimation1", "ChangeAnimation2"};
    // The shot sets as data: {"shots": [<shot>...], "defaultAnimator": <controller>,
    // "newAnimator": <controller>}.
    static constexpr const char* kShotsFile = "cameras/cinematic_shots.json";

    Weak<Animator> animator;
    std::shared_ptr<const AnimatorController> defaultAnimator;
    std::shared_ptr<const AnimatorController> newAnimator;
    int currentTrigger = 0;

    // 0: the normal set; any other id: the countdown set. Bound as
    // "StuntCinematicCamera.SetCinematicCamera".
    void SetCinematicCamera(int id);
    // Fires the next shot trigger. Bound as "StuntCinematicCamera.ChangeAnimation".
    void ChangeAnimation();

    // Reads the shot sets from kShotsFile (or `file`) into this camera. A missing or
    // malformed file gets one error line and leaves the camera orbiting the car.
    void LoadShots(const std::string& file = kShotsFile);
    // Builds "CinematicCamera" under `parent`: this component with its animator and the
    // shot sets of kShotsFile, on the normal set.
    static StuntCinematicCamera& AddTo(SceneObject& parent);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
