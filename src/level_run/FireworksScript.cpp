#include "level_run/FireworksScript.hpp"

#include <glm/vec4.hpp>

#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"

namespace rr {
namespace {

struct Rocket {
    glm::vec3 place;
    glm::vec4 color;
    float delay;
};

}  // namespace

void FireworksScript::OnCreated() {
    instance = this;
    Operations::Bind("FireworksScript.ActiveFireWorks", this, &FireworksScript::ActiveFireWorks);
}

void FireworksScript::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void FireworksScript::ActiveFireWorks() {
    if (SceneObject* fireworks = fireworksObj.Get()) fireworks->SetActive(true);
}

FireworksScript& FireworksScript::AddTo(SceneObject& parent) {
    SceneObject& object = parent.CreateChild("FireworksScript");
    SceneObject& fireworks = object.CreateChild("fireworksObj");
    const Rocket rockets[] = {
        {{-6.0f, 8.0f, -4.0f}, {1.0f, 0.2f, 0.2f, 1.0f}, 0.0f},
        {{6.0f, 9.0f, -6.0f}, {0.2f, 0.6f, 1.0f, 1.0f}, 0.4f},
        {{0.0f, 11.0f, -10.0f}, {1.0f, 0.9f, 0.2f, 1.0f}, 0.8f},
    };
    int n = 0;
    for (const Rocket& r : rockets) {
        SceneObject& burst = fireworks.CreateChild("Burst" + std::to_string(++n));
        burst.SetLocalPosition(r.place);
        ParticleSystem& p = burst.AddComponent<ParticleSystem>();
        p.loop = true;
        p.duration = 1.5f;
        p.emissionRate = 0.0f;
        p.bursts = {ParticleBurst{r.delay, 60}};
        p.startLifetime = ParticleRange(0.8f, 1.4f);
        p.startSpeed = ParticleRange(4.0f, 7.0f);
        p.startSize = ParticleRange(0.15f, 0.3f);
        p.startColor = r.color;
        p.gravityModifier = 0.4f;
        p.shape = EmitterShape::Sphere;
        p.shapeRadius = 0.2f;
        p.simulationSpace = SimulationSpace::World;
        p.maxParticles = 120;
    }
    fireworks.SetActive(false);
    FireworksScript& script = object.AddComponent<FireworksScript>();
    script.fireworksObj = &fireworks;
    return script;
}

}  // namespace rr
