/*
 * Switches an animator between two sets of shots read from a JSON file and fires its shot triggers
 * in rotation. AddTo fixes the order of setup: the animator is given first, then the sets are
 * loaded, then the normal one is chosen, because SetCinematicCamera hands over whatever is loaded
 * at that moment. Once created, the camera also offers both switches as named operations.
 */
#include "vehicle/StuntCinematicCamera.hpp"

#include <exception>

#include "platform/animation/Animator.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/CarController.hpp"

namespace rr {
namespace {

constexpr int kTriggerCount = 3;

// Without its shot sets the camera still takes the triggers; it orbits the car.
std::shared_ptr<const AnimatorController> OrbitOnly(const std::string& name) {
    auto controller = std::make_shared<AnimatorController>(name);
    controller->AddState("Orbit", 1.0f, true);
    return controller;
}

}  // namespace

void StuntCinematicCamera::OnCreated() {
    CinematicCamera::OnCreated();
    Instance = this;
    animator = GetAnimator();
    Operations::Bind("StuntCinematicCamera.SetCinematicCamera", this, &StuntCinematicCamera::SetCinematicCamera);
    Operations::Bind("StuntCinematicCamera.ChangeAnimation", this, &StuntCinematicCamera::ChangeAnimation);
}

void StuntCinematicCamera::OnDestroyed() {
    CinematicCamera::OnDestroyed();
    // Left alone when another camera has become the current one.
    if (Instance == this) Instance = nullptr;
}

void StuntCinematicCamera::SetCinematicCamera(int id) {
    // Without an animator the call is lost; the chosen id is not remembered for later.
    if (Animator* a = animator.Get()) a->SetController(id == 0 ? defaultAnimator : newAnimator);
}

void StuntCinematicCamera::ChangeAnimation() {
    // Moves on before firing, so from the initial 0 the indices run 1, 2, 0, 1. The index advances
    // even when there is no animator to receive the trigger.
    currentTrigger = currentTrigger + 1 >= kTriggerCount ? 0 : currentTrigger + 1;
    if (Animator* a = animator.Get()) a->SetTrigger(kTriggers[currentTrigger]);
}

void StuntCinematicCamera::LoadShots(const std::string& file) {
    try {
        const nlohmann::json json = Assets::ReadJsonFile(file);
        JsonReader reader(json, file);
        reader.AllowOnly({"shots", "defaultAnimator", "newAnimator"});
        std::vector<CinematicShot> loaded = reader.Array("shots", CinematicShot::FromJson);
        JsonReader normal = reader.Object("defaultAnimator");
        JsonReader countdown = reader.Object("newAnimator");
        auto normalSet = std::make_shared<const AnimatorController>(AnimatorController::FromJson(normal));
        auto countdownSet = std::make_shared<const AnimatorController>(AnimatorController::FromJson(countdown));
        // Everything is read into locals first and moved into the members only now, so an error in
        // the second controller cannot leave new shots beside old controllers.
        shots = std::move(loaded);
        defaultAnimator = std::move(normalSet);
        newAnimator = std::move(countdownSet);
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + "; the cinematic camera orbits the car instead");
        // All three members are replaced, including any from an earlier successful load. Both ids
        // of SetCinematicCamera then still lead to a real controller rather than a null one.
        shots.clear();
        defaultAnimator = OrbitOnly("CinematicDefault");
        newAnimator = OrbitOnly("CinematicCountdown");
    }
}

StuntCinematicCamera& StuntCinematicCamera::AddTo(SceneObject& parent) {
    SceneObject& object = parent.CreateChild("CinematicCamera");
    Animator& shots = object.AddComponent<Animator>();
    StuntCinematicCamera& camera = object.AddComponent<StuntCinematicCamera>();
    // The scene may not be live yet (OnCreated has not run), so the animator is given here.
    camera.animator = &shots;
    camera.LoadShots();
    camera.SetCinematicCamera(0);
    return camera;
}

}  // namespace rr
