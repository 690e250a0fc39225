#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace rr {

class ParticleSystem;
class SceneObject;

// The level run's effects: the fire that burns on a wrecked car.
class GameplayParticleSystems : public Component {
public:
    static inline thread_local GameplayParticleSystems* Instance = nullptr;
    static constexpr float kCarFireSeconds = 2.0f;

    Weak<ParticleSystem> Fire;
    // The fire in progress, if any.
    RoutineHandle FireRoutine;

    // Puts the fire on the player's car and burns it for 2 s (game time); a second call
    // while it burns starts the 2 s again. Bound as "GameplayParticleSystems.PlayCarHitFire".
    void PlayCarHitFire();
    // Plays `effect`, waits `seconds` (game time), stops it and takes it off the car.
    Routine PlayEffectFor(Weak<ParticleSystem> effect, float seconds);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // The run controller's car, else the kit's player vehicle.
    static SceneObject* PlayerCarObject();
    // Where the fire goes home to when it is taken off the car.
    Weak<SceneObject> home_;
};

}  // namespace rr
