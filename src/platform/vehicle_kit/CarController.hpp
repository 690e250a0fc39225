#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/PhysicsWorldRef.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"
#include "platform/vehicle_kit/DriveInputs.hpp"
#include "platform/vehicle_kit/EngineSoundMix.hpp"

namespace rr {

class AudioClip;
class AudioSource;
class Autopilot;
class CarWheel;
class RaycastVehicle;
class RigidBody;
class VehicleRaycaster;

// A car over Bullet's raycast vehicle: wheels on suspension, an engine with a torque curve,
// an automatic gearbox, brakes and handbrake, speed-sensitive steering with counter-steer,
// nitrous, and its sounds. Its object carries the RigidBody (CarAssembly builds the rest).
//
// Every physics step runs, in order: the autopilot (if any), GatherInputs, BoostStep,
// EngineStep, AfterEngineStep (the engine-sound step) and, while IsInAir(), InAirStep; the
// Bullet step follows. Inputs are gathered per physics step, not per frame, so the same
// inputs give the same drive at any frame rate. A game's car derives from this class and
// overrides the input accessors and steps to force inputs or observe each step.
class CarController : public Component {
public:
    struct WheelState {
        bool grounded = false;
        float slip = 0.0f;          // 0 gripping .. 1 sliding
        float compression = 0.0f;   // 0 at rest length .. 1 fully compressed
        glm::vec3 contactPoint{0.0f};
        glm::vec3 contactNormal{0.0f, 1.0f, 0.0f};
    };

    explicit CarController(std::shared_ptr<const CarTemplate> car);
    ~CarController() override;

    // ---- state, updated every physics step -------------------------------------------
    float speed = 0.0f;      // km/h, whichever way the car moves
    int direction = 1;       // 1 in a forward gear, -1 in reverse
    int currentGear = 1;     // 1..GearCount(); reverse is gear 1 with direction -1
    bool changingGear = false;
    float engineRPM = 0.0f;
    float steerAngle = 0.0f;  // degrees at the steering wheels, right positive
    // What GatherInputs read this step (before the accessors' say).
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;
    float boostRequest = 0.0f;
    // What the boost uses this step, 0..1 (BoostStep sets it).
    float boostInput = 0.0f;

    // ---- settings ----------------------------------------------------------------------
    bool canControl = true;
    bool engineRunning = true;
    bool useNos = true;            // the boost option
    float nosMaxSpeed = 250.0f;    // km/h; the boost pushes only below it
    float nosForceRatio = 6.0f;    // m/s² while the boost pushes
    float nosAmount = 1.0f;        // 0..1 of a full tank
    float maxSpeed = 220.0f;       // km/h
    bool autoReverse = true;       // braking at a standstill selects reverse
    bool useCounterSteering = true;
    float soundVolume = 1.0f;      // scales every sound of the car

    // ---- operations --------------------------------------------------------------------
    void StartEngine();
    // The engine-start sound plays now; the engine runs `delay` seconds (game time) later.
    void StartEngine(float delay);
    void KillEngine();
    bool EngineStarting() const { return starting_; }
    void SetCanControl(bool can) { canControl = can; }

    // External inputs (the scenario runner, tools): while held they stand in for the
    // player's devices, still only while canControl. An autopilot, when set, holds its own
    // every physics step.
    void HoldInputs(const DriveInputs& inputs);
    void ReleaseInputs();
    bool InputsHeld() const { return holding_; }
    const DriveInputs& HeldInputs() const { return held_; }
    void SetAutopilot(std::shared_ptr<Autopilot> autopilot);
    Autopilot* GetAutopilot() const { return autopilot_.get(); }

    // Puts the car at rest at a place (kinematic bodies included).
    void Teleport(glm::vec3 position, glm::quat rotation);
    // How many times the car has been teleported (a camera cuts to its new place).
    std::uint64_t TeleportCount() const { return teleports_; }

    // ---- queries -----------------------------------------------------------------------
    RigidBody& Body() const { return *body_; }
    const CarTemplate& Template() const { return *template_; }
    std::shared_ptr<const CarTemplate> TemplatePtr() const { return template_; }
    int GearCount() const;
    int WheelCount() const;
    const WheelState& Wheel(int index) const { return wheels_.at(static_cast<size_t>(index)); }
    int GroundedWheelCount() const;
    bool AnyWheelGrounded() const { return GroundedWheelCount() > 0; }
    bool AllWheelsGrounded() const { return GroundedWheelCount() == WheelCount(); }
    // Signed speed along the car's forward axis, m/s.
    float ForwardSpeed() const { return forwardSpeed_; }
    // The brake pedal the engine step applied last (in reverse, the throttle pedal), 0..1.
    float AppliedBrake() const { return lastBrake_; }
    // The steering lock at the current speed, degrees.
    float SteerLimit() const;
    // Where a wheel model goes this frame (suspension, steering and spin).
    void WheelPose(int index, glm::vec3& position, glm::quat& rotation) const;
    std::uint64_t PhysicsStepCount() const { return physicsSteps_; }

    // The car's sounds (all under the audio holder; any may be absent).
    SceneObject* AudioHolder() const;
    AudioSource* engineSoundIdle = nullptr;
    AudioSource* engineSoundLow = nullptr;
    AudioSource* engineSoundLowOff = nullptr;
    AudioSource* engineSoundHigh = nullptr;
    AudioSource* engineSoundHighOff = nullptr;
    AudioSource* brakeSound = nullptr;
    AudioSource* boostSound = nullptr;      // the boost's start, then
    AudioSource* boostLoopSound = nullptr;  // its roar for as long as it lasts, then
    AudioSource* boostTailSound = nullptr;  // its tail
    AudioSource* gearShiftSound = nullptr;
    AudioSource* engineStartSound = nullptr;
    // Landings, scrapes and hits, played over each other, as loud as they were hard.
    AudioSource* impactSound = nullptr;
    std::shared_ptr<const AudioClip> landingClip, scrapeClip, hitClip;
    // The engine loops' blend (gains and pitches are applied every engine-sound step).
    const EngineSoundMix& EngineSound() const { return engineMix_; }

    // ---- what a game's car may override ------------------------------------------------
    // Read once per physics step, by the engine step.
    virtual float ThrottleInput();
    virtual float BrakeInput();
    // Includes counter-steering.
    virtual float SteerInput();
    virtual float HandbrakeInput();
    // No wheel touches the ground.
    virtual bool IsInAir() const;
    // Wheel models follow the wheels and skid sounds play (a car shown in a menu may stop it).
    virtual bool WheelStepsActive() const { return true; }
    // A wheel's skid volume for a slip of 0..1.
    virtual float SkidVolume(int wheel, float slip) const;
    // What the engine sounds like now: held at idle while the car may not be driven or is
    // being started, silent when switched off; a game's car adds its own moments.
    virtual EngineSoundMix::Mood EngineMood() const;

    // Speeds (m/s) from which a knock is heard, and at which it is at its loudest.
    static constexpr float kImpactAudibleSpeed = 2.0f;
    static constexpr float kImpactFullSpeed = 14.0f;
    static constexpr float kImpactGapSeconds = 0.15f;  // one knock per contact, not one per step
    static constexpr float kLandingAfterSeconds = 0.3f; // in the air at least this long
    static constexpr float kLandingSettleSeconds = 0.4f; // knocks this soon after are the landing's

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnPhysicsStep() override;
    void OnCollisionBegan(const Collision& collision) override;

    virtual void GatherInputs();
    virtual void BoostStep();
    virtual void EngineStep();
    virtual void AfterEngineStep() { EngineSoundStep(); }
    virtual void EngineSoundStep();
    virtual void InAirStep();
    virtual void ApplyBoostForce();
    virtual void PlayBoostSound();
    virtual void StopBoostSound();
    virtual void PlayGearShiftSound();
    virtual void PlayEngineStartSound();
    // A knock of `clip` as loud as `speed` (m/s) makes it; quieter ones are not heard.
    void PlayImpact(const std::shared_ptr<const AudioClip>& clip, float speed);
    // The knock of touching down after a jump, falling at `speed`.
    void Land(float speed);
    // The bound keys and the active pad, and with the Mobile controller the on-screen
    // controls too.
    virtual DriveInputs DeviceInputs() const;

private:
    friend class CarWheel;

    void BuildVehicle();
    void CaptureWheels();
    void ReadMotion();
    void UpdateDirection(float throttle, float brake);
    void UpdateGearbox(float dt);
    void UpdateEngineRpm(float dt, float pedal);
    void ApplyWheelForces(float pedal, float brakePedal, float handbrake);
    void ApplySteering(float steer, float dt);
    void ApplyAero();
    void ShiftTo(int gear);
    float GearRatio() const;
    float RpmAtGear(int gear) const;
    float EngineTorque() const;
    bool AnyDrivenWheelGrounded() const;

    std::shared_ptr<const CarTemplate> template_;
    RigidBody* body_ = nullptr;
    PhysicsWorldRef physics_;
    std::unique_ptr<VehicleRaycaster> raycaster_;
    std::unique_ptr<RaycastVehicle> vehicle_;
    bool actionAdded_ = false;
    std::vector<WheelState> wheels_;
    Weak<SceneObject> audioHolder_;
    std::shared_ptr<Autopilot> autopilot_;
    DriveInputs held_;
    bool holding_ = false;
    bool starting_ = false;
    float forwardSpeed_ = 0.0f;
    float shiftTimer_ = 0.0f;
    float sinceBoost_ = 0.0f;
    float lastPedal_ = 0.0f;
    float lastBrake_ = 0.0f;
    float lastSteer_ = 0.0f;
    std::uint64_t physicsSteps_ = 0;
    std::uint64_t teleports_ = 0;
    EngineSoundMix engineMix_;
    float airborne_ = 0.0f;
    float fallSpeed_ = 0.0f;
    float sinceImpact_ = 1.0f;
    float sinceLanding_ = 1.0f;
};

}  // namespace rr
