#include "level_run/GameplayParticleSystems.hpp"

#include <glm/vec4.hpp>

#include "level_run/Gameplay.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {

void GameplayParticleSystems::OnCreated() {
    Instance = this;
    Operations::Bind("GameplayParticleSystems.PlayCarHitFire", this, &GameplayParticleSystems::PlayCarHitFire);
}

void GameplayParticleSystems::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

SceneObject* GameplayParticleSystems::PlayerCarObject() {
    if (const Gameplay* run = Gameplay::Instance)
        if (StuntCar* car = run->playerCar.Get()) return &car->Obj();
    CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    return car ? &car->Obj() : nullptr;
}

void GameplayParticleSystems::PlayCarHitFire() {
    ParticleSystem* fire = Fire.Get();
    SceneObject* car = PlayerCarObject();
    if (!fire || !car) return;
    if (!home_) home_ = fire->Obj().Parent();
    fire->Obj().SetPosition(car->Position());
    fire->Obj().SetParent(car);
    FireRoutine.Stop();
    FireRoutine = StartRoutine(PlayEffectFor(fire, kCarFireSeconds));
}

Routine GameplayParticleSystems::PlayEffectFor(Weak<ParticleSystem> effect, float seconds) {
    if (ParticleSystem* e = effect.Get()) {
        // A fire restarted on a new crash burns afresh rather than carrying on the last one.
        e->Stop(true);
        e->Play();
    }
    co_await Wait(seconds);
    if (ParticleSystem* e = effect.Get()) {
        e->Stop();
        // Off the car, back where it lives: a car that goes with its scene must not take the
        // effect with it.
        e->Obj().SetParent(home_.Get());
    }
    FireRoutine = RoutineHandle();
}

GameplayParticleSystems& GameplayParticleSystems::AddTo(SceneObject& parent) {
    SceneObject& object = parent.CreateChild("GameplayParticleSystems");
    SceneObject& fireObject = object.CreateChild("Fire");
    ParticleSystem& fire = fireObject.AddComponent<ParticleSystem>();
    fire.playOnAwake = false;
    fire.loop = true;
    fire.duration = 1.0f;
    fire.emissionRate = 60.0f;
    fire.startLifetime = ParticleRange(0.4f, 0.9f);
    fire.startSpeed = ParticleRange(1.5f, 3.5f);
    fire.startSize = ParticleRange(0.4f, 1.0f);
    fire.startColor = glm::vec4(1.0f, 0.55f, 0.1f, 1.0f);
    fire.shape = EmitterShape::Sphere;
    fire.shapeRadius = 0.8f;
    fire.simulationSpace = SimulationSpace::World;
    fire.maxParticles = 200;
    GameplayParticleSystems& effects = object.AddComponent<GameplayParticleSystems>();
    effects.Fire = &fire;
    return effects;
}

}  // namespace rr
