#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Template.hpp"
#include "platform/physics/PhysicsLayers.hpp"
#include "platform/vehicle_kit/CarController.hpp"

namespace rr {

class DestructableWheels;
class Gameplay;
class SoundManager;

// The game's car: the vehicle kit's car with the game's changes. Flags that force the
// steering, brake, throttle or boost over the player's input; the boost that pushes the car
// itself and lights the screen effect; an in-air test by six probes; sounds that follow the
// game's sound settings; the wreck sequence; and a still, lit showroom mode while a main
// menu is present.
class StuntCar : public CarController {
public:
    // The layer the car's objects are on; the in-air probes never hit it, so the car does
    // not see itself.
    static constexpr int kCarLayer = 8;
    static constexpr LayerMask kDefaultRaycastMask = kAllLayers & ~LayerBit(kCarLayer);
    static constexpr float kProbeLengthAlong = 3.0f;  // forwards and backwards
    static constexpr float kProbeLengthAround = 2.0f; // down, up, right, left
    static constexpr float kWreckImpulse = 200.0f;    // N·s, straight down
    static constexpr float kWreckToRespawn = 2.0f;    // seconds (game time)
    static constexpr float kRespawnToWheels = 2.0f;   // seconds (game time)
    static constexpr float kBoostThrottle = 1.0f;
    // The high off-load engine sound's volume below a throttle of 0.1.
    static constexpr float kHighOffIdleVolume = 0.9f;
    // The pad's rumble: a wreck shakes hard; a landing after at least kLandingRumbleAfter s
    // in the air shakes as hard as the flight was long, full at kHardLandingSeconds.
    static constexpr float kWreckRumble = 1.0f;
    static constexpr float kWreckRumbleSeconds = 0.6f;
    static constexpr float kLandingRumbleAfter = 0.3f;
    static constexpr float kHardLandingSeconds = 1.5f;
    static constexpr float kLandingRumbleSeconds = 0.25f;

    // The classic generation's sound setting (MasterSoundManager's PP_SoundVolume) while a
    // classic sound manager exists: the classic side sets it to
    //   [] { return MasterSoundManager::Instance ? std::optional<float>(MasterSoundManager::
    //        Instance->PP_SoundVolume()) : std::nullopt; }
    // Unset or empty: the current sound manager's effects volume stands in, and with no
    // sound manager at all the car plays at full volume.
    static inline thread_local std::function<std::optional<float>()> ClassicSoundSetting;

    explicit StuntCar(std::shared_ptr<const CarTemplate> car);

    // ---- what the car takes when it is created -----------------------------------------
    Weak<SoundManager> soundManager;
    Weak<Gameplay> gameplay;
    Weak<DestructableWheels> destructableWheels;
    // Parent of all the car's audio sources; switching it off silences the car.
    Weak<SceneObject> allAudioSources;
    // Origin of the in-air probes (a child at the middle of the body).
    Weak<SceneObject> RaycastPosition;
    LayerMask RaycastMask = kDefaultRaycastMask;

    // ---- the game's flags ----------------------------------------------------------------
    bool permanentRight = false;
    bool permanentBrake = false;
    bool permanentGas = false;
    bool permanentBoost = false;
    // All four wheels touch the ground (read by the finishing show), every physics step.
    bool AllTiresGrounded = false;
    // No probe touches anything (every physics step).
    bool CarInAir = false;
    // The wreck sequence is running.
    bool IsCarDestroyed = false;

    // A held car revving at full throttle (the showroom's use): can-control, permanentGas
    // and the body's kinematic flag all set to `state`.
    void PreviewSmokeParticle(bool state);

    // The wreck: fire, the "Blast" sound, the wheels fly off, a push down; 2 s later the
    // run controller respawns the car, 2 s after that the wheels are back. A second wreck
    // before the respawn is ignored (one wreck costs one life); one after it starts over.
    void DestroyCar();
    // The wreck sequence's routine (DestroyCar starts it).
    Routine DestroyCarRoutine();
    // The wheel models that the wreck hides and shows again.
    std::vector<SceneObject*> WheelModels() const;

    // The car's sound setting now: classic setting, else the effects volume, else 1.
    float SoundSetting() const;
    // Whether a main menu is present (SoundManager::MainMenuPresent): the car is on show.
    static bool ShowroomMode();

    // The template that builds this car from a car template: the kit's car with a
    // StuntCar, its visible body, cabin and wheels (MeshRenderer), the probe origin, the
    // loose wheels (DestructableWheels) and the exhaust, all on kCarLayer. A null or
    // undrivable template builds the kit's stock car.
    static rr::Template MakeTemplate(std::shared_ptr<const CarTemplate> carTemplate);

    // What the accessors read, with the game's flags applied.
    float ThrottleInput() override;
    float BrakeInput() override;
    float SteerInput() override;
    bool IsInAir() const override { return CarInAir; }
    bool WheelStepsActive() const override;
    float SkidVolume(int wheel, float slip) const override;
    // Besides the kit's: the engine dies away at a wreck, and idles until the car is whole
    // again and once the run is over.
    EngineSoundMix::Mood EngineMood() const override;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;

    void GatherInputs() override;
    void BoostStep() override;
    void AfterEngineStep() override;
    void EngineSoundStep() override;
    // The boost pushes the car when the throttle is read; the kit's push would be a second one.
    void ApplyBoostForce() override {}
    void PlayBoostSound() override;
    void PlayGearShiftSound() override;
    void PlayEngineStartSound() override;

private:
    // The sound manager's PlayCarSounds; without a sound manager, true.
    bool PlayCarSounds() const;
    void SetNosEffect(bool on) const;
    void UpdateInAir();
    // Asks the physics for every Bullet step of the coming step unless the car rolls on the road.
    void RequireFullStepUnlessRolling();
    void Landed();
    void EnterShowroom();
    void LeaveShowroom();
    void ShowWheelModels(bool show) const;

    float lastThrottle_ = 0.0f;
    bool inShowroom_ = false;
    bool heldForShowroom_ = false;
    bool respawnPending_ = false;
    float airborneFor_ = 0.0f;
    RoutineHandle wreck_;
};

}  // namespace rr
