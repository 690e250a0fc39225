#include "level_run/GameplayParticleSystems.hpp"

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

}  // namespace rr
