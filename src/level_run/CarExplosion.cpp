/*
 * Builds a one-shot fireball of 80 particles under a given parent, left inactive until its object
 * is switched on, and keeps the newest component reachable through Instance.
 */
#include "level_run/CarExplosion.hpp"

#include <glm/vec4.hpp>

#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"

namespace rr {

void CarExplosion::OnCreated() { Instance = this; }

void CarExplosion::OnDestroyed() {
    // With two alive, the older one's end must not clear the pointer to the newer.
    if (Instance == this) Instance = nullptr;
}

CarExplosion& CarExplosion::AddTo(SceneObject& parent) {
    SceneObject& object = parent.CreateChild("CarExplosion");
    SceneObject& explosion = object.CreateChild("ExplosionParticle");
    ParticleSystem& p = explosion.AddComponent<ParticleSystem>();
    p.loop = false;
    p.duration = 1.0f;
    // No steady stream: the particles all come from the burst at time 0.
    p.emissionRate = 0.0f;
    p.bursts = {ParticleBurst{0.0f, 80}};
    p.startLifetime = ParticleRange(0.5f, 1.2f);
    p.startSpeed = ParticleRange(3.0f, 9.0f);
    p.startSize = ParticleRange(0.3f, 0.9f);
    p.startColor = glm::vec4(1.0f, 0.45f, 0.05f, 1.0f);
    p.shape = EmitterShape::Sphere;
    p.simulationSpace = SimulationSpace::World;
    explosion.SetActive(false);
    CarExplosion& component = object.AddComponent<CarExplosion>();
    component.ExplosionParticle = &explosion;
    return component;
}

}  // namespace rr
