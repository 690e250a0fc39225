/*
 * Adds the game's rules to the kit's car by overriding its steps, inputs and sounds. Each physics
 * step first settles whether the car is on show, then probes for ground, and only then runs the
 * kit's step. The wreck routine spreads its work over game time and speaks to the rest through
 * flags: permanentBrake reaches the brake input, while IsCarDestroyed and respawnPending_ steer
 * the engine's mood and the choice of physics step. The throttle input, besides returning a value,
 * pushes the car during a boost and leaves lastThrottle_ for the engine sounds.
 */
#include "vehicle/StuntCar.hpp"

#include <algorithm>
#include <glm/vec3.hpp>

#include "audio/GlobalVolumeManager.hpp"
#include "audio/SoundManager.hpp"
#include "level_run/DestructableWheels.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/GameplayParticleSystems.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/ui/Gamepads.hpp"
#include "platform/vehicle_kit/BrakeLight.hpp"
#include "platform/vehicle_kit/CarAssembly.hpp"
#include "vehicle/CarBodyModel.hpp"

namespace rr {
namespace {

constexpr float kThrottleFloor = 0.1f;

void SetLoopVolume(AudioSource* source, float volume) {
    if (!source) return;
    source->SetVolume(volume);
    // This runs again and again, so a loop is started only when it is not playing yet. Volume 0
    // does not stop a running loop, it only makes it silent.
    if (volume > 0.0f && source->clip && !source->IsPlaying()) source->Play();
}

}  // namespace

StuntCar::StuntCar(std::shared_ptr<const CarTemplate> car) : CarController(std::move(car)) {}

// ---- life ------------------------------------------------------------------------------

void StuntCar::OnCreated() {
    CarController::OnCreated();
    // These are held weakly, and each use checks Get() first: the car must also work in a scene
    // that has no sound manager, run controller or loose wheels.
    soundManager = SoundManager::Instance;
    gameplay = Gameplay::Instance;
    allAudioSources = AudioHolder();
    RaycastPosition = Obj().Find(CarBodyModel::kRaycastPositionName);
    // The car's own loose wheels, when it carries them; otherwise the level's.
    DestructableWheels* own = Obj().GetComponentInChildren<DestructableWheels>(true);
    destructableWheels = own ? own : DestructableWheels::Instance;
    Operations::Bind("StuntCar.DestroyCar", this, &StuntCar::DestroyCar);
}

void StuntCar::OnStart() {
    if (ShowroomMode()) EnterShowroom();
}

void StuntCar::OnDisabled() {
    CarController::OnDisabled();
    // A car switched off in the middle of a wreck loses the routine; it must not come back
    // wrecked, braking and without wheels.
    if (IsCarDestroyed || respawnPending_) {
        // The routine is stopped before its flags are reset, so it cannot resume later and respawn
        // the player. respawnPending_ must be cleared as well, or DestroyCar would ignore every
        // wreck from then on.
        wreck_.Stop();
        IsCarDestroyed = false;
        respawnPending_ = false;
        permanentBrake = false;
        ShowWheelModels(true);
    }
}

// The hook may be unset, which counts as no menu.
bool StuntCar::ShowroomMode() { return SoundManager::MainMenuPresent && SoundManager::MainMenuPresent(); }

void StuntCar::EnterShowroom() {
    inShowroom_ = true;
    // Held, so a car shown without a floor beneath it stays where the menu put it.
    heldForShowroom_ = !Body().IsKinematic();
    Body().SetKinematic(true);
    if (SceneObject* holder = allAudioSources.Get()) holder->SetActive(false);
    for (BrakeLight* light : Obj().GetComponentsInChildren<BrakeLight>(true)) light->ShowLights = true;
}

// The audio holder is not switched on here: EngineSoundStep does that once the sound setting is
// above 0.
void StuntCar::LeaveShowroom() {
    inShowroom_ = false;
    // Only a body that the showroom itself made kinematic is let go; one that was held before
    // stays held.
    if (heldForShowroom_) Body().SetKinematic(false);
    heldForShowroom_ = false;
    for (BrakeLight* light : Obj().GetComponentsInChildren<BrakeLight>(true)) light->ShowLights = false;
}

// ---- the physics step ------------------------------------------------------------------

void StuntCar::OnPhysicsStep() {
    // Asked on every step, because a menu can appear or go after OnStart. While it is there the
    // kit's step is skipped, and CarInAir and AllTiresGrounded keep their last values.
    if (ShowroomMode()) {
        if (!inShowroom_) EnterShowroom();
        return;
    }
    if (inShowroom_) LeaveShowroom();
    // Comes before RequireFullStepUnlessRolling, which reads the CarInAir set here.
    UpdateInAir();
    RequireFullStepUnlessRolling();
    CarController::OnPhysicsStep();
    // The count is checked so that a car without wheels is never taken for one standing on all of
    // them.
    AllTiresGrounded = WheelCount() > 0 && AllWheelsGrounded();
}

void StuntCar::UpdateInAir() {
    PhysicsWorld* physics = PhysicsWorld::Current();
    // Without a physics world CarInAir keeps its last value.
    if (!physics) return;
    const SceneObject* origin = RaycastPosition.Get();
    // A body without the probe child is probed from its centre of mass.
    const glm::vec3 from = origin ? origin->Position() : Body().WorldCenterOfMass();
    const SceneObject& car = Obj();
    // Down first: on the road it is the probe that hits.
    const PhysicsWorld::Ray probes[] = {
        {-car.Up(), kProbeLengthAround},    {car.Forward(), kProbeLengthAlong},
        {-car.Forward(), kProbeLengthAlong}, {car.Up(), kProbeLengthAround},
        {car.Right(), kProbeLengthAround},  {-car.Right(), kProbeLengthAround},
    };
    // The directions are the car's own, not the world's, so a car on its roof or close beside a
    // wall also counts as not in the air. One hit is enough.
    if (physics->AnyRayHits(from, probes, RaycastMask)) {
        // Must run before CarInAir is cleared: Landed uses the old value to tell a touchdown from
        // an ordinary step on the road.
        Landed();
        CarInAir = false;
        return;
    }
    // The timer restarts at take-off rather than at landing, so Landed can still read the length
    // of the flight that has just ended.
    if (!CarInAir) airborneFor_ = 0.0f;
    CarInAir = true;
    airborneFor_ += Clock::kFixedDelta;
}

void StuntCar::RequireFullStepUnlessRolling() {
    // Coarse steps are only for a car rolling with every wheel on the road: one landing a
    // jump on them yaws on touchdown and ends metres off its line.
    const bool rolling = !CarInAir && WheelCount() > 0 && AllWheelsGrounded() && !IsCarDestroyed && !respawnPending_;
    if (rolling) return;
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->RequireFullStep();
}

void StuntCar::Landed() {
    // Only a real jump is felt in the hands; a hop over a seam is not.
    if (!CarInAir || airborneFor_ < kLandingRumbleAfter) return;
    // A flight of 0.75 s gives 0.75 / 1.5 = 0.5 for the first strength and 0.25 for the second.
    // From 1.5 s on it stays at 1, and the shortest flight that is felt, 0.3 s, gives 0.2.
    const float strength = std::min(1.0f, airborneFor_ / kHardLandingSeconds);
    Gamepads::RequestRumble(strength, strength * 0.5f, kLandingRumbleSeconds);
}

// ---- inputs ----------------------------------------------------------------------------

void StuntCar::GatherInputs() {
    CarController::GatherInputs();
    // Set after the kit has gathered the player's input, which would otherwise overwrite it.
    if (permanentGas) throttleInput = 1.0f;
}

float StuntCar::ThrottleInput() {
    // Every call during a boost adds a push, so reading the throttle is not free of effects. The
    // push is an acceleration, the same for a light or a heavy car, and ends at nosMaxSpeed; the
    // full throttle and the screen effect last as long as the boost input.
    if (boostInput > 0.0f) {
        if (speed < nosMaxSpeed) Body().AddForce(Obj().Forward() * nosForceRatio, ForceMode::Acceleration);
        SetNosEffect(true);
        lastThrottle_ = kBoostThrottle;
        return lastThrottle_;
    }
    SetNosEffect(false);
    lastThrottle_ = CarController::ThrottleInput();
    return lastThrottle_;
}

float StuntCar::BrakeInput() { return permanentBrake ? 1.0f : CarController::BrakeInput(); }

float StuntCar::SteerInput() { return permanentRight ? 1.0f : CarController::SteerInput(); }

void StuntCar::BoostStep() {
    // With useNos off the forced boost has no effect and the kit's step decides.
    if (useNos && permanentBoost) {
        boostInput = 1.0f;  // no boost sound and no tank used while it is forced
        return;
    }
    CarController::BoostStep();
}

void StuntCar::SetNosEffect(bool on) const {
    GlobalVolumeManager* manager = GlobalVolumeManager::Instance();
    if (!manager || !manager->NosEffectVolume) return;
    // Called at every throttle reading, so the object is touched only when its state really
    // changes.
    if (manager->NosEffectVolume->ActiveSelf() != on) manager->NosEffectVolume->SetActive(on);
}

// ---- sounds ----------------------------------------------------------------------------

float StuntCar::SoundSetting() const {
    // An empty answer falls through to the sound manager, but a classic setting of 0 is a real
    // value and mutes the car.
    if (ClassicSoundSetting)
        if (const std::optional<float> classic = ClassicSoundSetting()) return *classic;
    if (const SoundManager* manager = soundManager.Get()) return manager->sfxVolume;
    return 1.0f;
}

bool StuntCar::PlayCarSounds() const {
    const SoundManager* manager = soundManager.Get();
    return !manager || manager->PlayCarSounds;
}

void StuntCar::AfterEngineStep() {
    if (SoundSetting() > 0.0f) {
        EngineSoundStep();
    } else if (SceneObject* holder = allAudioSources.Get()) {
        // Switching off the parent silences all the car's sources at once; EngineSoundStep
        // switches it on again when the setting rises above 0.
        holder->SetActive(false);
    }
}

void StuntCar::EngineSoundStep() {
    SceneObject* holder = allAudioSources.Get();
    if (holder && !holder->ActiveSelf()) holder->SetActive(true);
    const float setting = SoundSetting();
    soundVolume = setting;
    CarController::EngineSoundStep();
    if (!engineRunning) return;  // the kit has silenced the engine
    // Set after the kit's sound step, so that these volumes are the ones that stand.
    SetLoopVolume(engineSoundHigh, setting);
    // The off-load loop fades as the throttle opens: with a setting of 0.8, throttle 0.3 gives 0.7
    // and throttle 0.6 gives 0.4. Below 0.1 the fixed idle volume is used instead.
    SetLoopVolume(engineSoundHighOff,
                  lastThrottle_ >= kThrottleFloor ? 1.0f - std::min(lastThrottle_, setting) : kHighOffIdleVolume);
}

float StuntCar::SkidVolume(int wheel, float slip) const {
    // Slip scales the effects volume: 0.5 gives half of it, and anything above 1 counts as 1.
    if (const SoundManager* manager = soundManager.Get()) return manager->CarSFX() * std::clamp(slip, 0.0f, 1.0f);
    return CarController::SkidVolume(wheel, slip);
}

EngineSoundMix::Mood StuntCar::EngineMood() const {
    // The order matters. Until the respawn the engine dies away, whatever the kit says; after that
    // any kit mood other than Driving wins, and only a driving engine is held back while the
    // wheels are still off or the run is over.
    if (respawnPending_) return EngineSoundMix::Mood::Dying;
    const EngineSoundMix::Mood kit = CarController::EngineMood();
    if (kit != EngineSoundMix::Mood::Driving) return kit;
    const Gameplay* run = gameplay.Get();
    if (IsCarDestroyed || (run && run->RunOver())) return EngineSoundMix::Mood::Held;
    return kit;
}

bool StuntCar::WheelStepsActive() const { return !ShowroomMode(); }

void StuntCar::PlayBoostSound() {
    if (PlayCarSounds()) CarController::PlayBoostSound();
}

void StuntCar::PlayGearShiftSound() {
    if (PlayCarSounds()) CarController::PlayGearShiftSound();
}

void StuntCar::PlayEngineStartSound() {
    AudioSource* start = engineStartSound;
    if (!start || !start->clip) return;
    start->loop = false;
    const SoundManager* manager = soundManager.Get();
    // The kit's version takes over here, with looping already switched off above.
    if (!manager) {
        CarController::PlayEngineStartSound();
        return;
    }
    // With the effects volume at 0 the start is as silent as every other sound of the car.
    start->SetVolume(manager->sfxVolume > 0.0f ? manager->CarSFX() : 0.0f);
    if (manager->sfxVolume > 0.0f)
        start->Play();
    else
        start->Stop();
}

// ---- operations ------------------------------------------------------------------------

void StuntCar::PreviewSmokeParticle(bool state) {
    SetCanControl(state);
    permanentGas = state;
    // A car on show stays held either way: it may stand on nothing.
    Body().SetKinematic(state || inShowroom_);
}

void StuntCar::DestroyCar() {
    // Already wrecked and the life not yet spent: the same wreck, not a second one.
    if (respawnPending_) return;
    Gamepads::RequestRumble(kWreckRumble, kWreckRumble, kWreckRumbleSeconds);
    // A wreck may come after the respawn while the last routine still waits to bring the wheels
    // back. Left running, it would end the new wreck early: with a second wreck 3 s after the
    // first, it would show the wheels and clear IsCarDestroyed at 4 s, only 1 s into the new one.
    wreck_.Stop();
    wreck_ = StartRoutine(DestroyCarRoutine());
}

Routine StuntCar::DestroyCarRoutine() {
    IsCarDestroyed = true;
    respawnPending_ = true;
    if (Gameplay* run = gameplay.Get()) {
        run->gamePaused = true;
        if (SceneObject* panel = run->MainPanel.Get()) panel->SetActive(false);
    }
    if (SoundManager* manager = soundManager.Get()) {
        manager->PauseMusic();
        manager->PlayCarSounds = false;
    }
    // BrakeInput returns full braking while this is set, so the wreck does not roll on until the
    // respawn.
    permanentBrake = true;
    if (SoundManager* manager = soundManager.Get()) manager->PlaySFX(AudioClipType::Blast);
    if (GameplayParticleSystems* effects = GameplayParticleSystems::Instance) effects->PlayCarHitFire();
    // Down in the world's axes, so an overturned car is pushed towards the ground too.
    Body().AddForce(glm::vec3(0.0f, -kWreckImpulse, 0.0f), ForceMode::Impulse);
    ShowWheelModels(false);
    if (DestructableWheels* loose = destructableWheels.Get()) loose->DestroyWheels();

    // The managers are fetched again after the wait, since they may have gone in the meantime.
    co_await Wait(kWreckToRespawn);
    // Cleared before the respawn: from here on DestroyCar accepts a new wreck, and the engine mood
    // can move on from Dying. IsCarDestroyed stays set until the wheels are back, which also keeps
    // the camera at its wreck distance.
    respawnPending_ = false;
    if (Gameplay* run = gameplay.Get()) run->RespawnPlayer();
    permanentBrake = false;

    co_await Wait(kRespawnToWheels);
    IsCarDestroyed = false;
    ShowWheelModels(true);
}

std::vector<SceneObject*> StuntCar::WheelModels() const {
    std::vector<SceneObject*> models;
    // Looked up afresh on each call and limited to the direct children. Without a "Wheels" object
    // the list is empty and ShowWheelModels does nothing.
    if (SceneObject* wheels = Obj().Find("Wheels"))
        for (size_t i = 0; i < wheels->ChildCount(); ++i) models.push_back(wheels->Child(i));
    return models;
}

void StuntCar::ShowWheelModels(bool show) const {
    for (SceneObject* wheel : WheelModels()) wheel->SetActive(show);
}

// ---- building --------------------------------------------------------------------------

rr::Template StuntCar::MakeTemplate(std::shared_ptr<const CarTemplate> carTemplate) {
    if (!carTemplate || !carTemplate->Drivable()) carTemplate = std::make_shared<const CarTemplate>(CarTemplate::Stock());
    rr::Template kit = CarAssembly::MakeTemplate(carTemplate, CarAssembly::Maker<StuntCar>());
    // The function owns the kit's build step and a share of the car template, so it can build cars
    // long after MakeTemplate has returned.
    return rr::Template{kit.name, [kitBuild = std::move(kit.build), car = std::move(carTemplate)](SceneObject& root) {
                        kitBuild(root);
                        CarBodyModel::Build(root, *car);
                        DestructableWheels::AddTo(root, *car);
                        // Comes last so that it also covers the body and loose wheels added just
                        // above. Parts left on another layer could be hit by the car's own probes,
                        // and it would seem never to leave the ground.
                        CarBodyModel::SetLayer(root, kCarLayer);
                    }};
}

}  // namespace rr
