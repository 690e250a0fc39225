#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <random>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/effects/Gradient.hpp"

namespace rr {

// A value picked evenly between min and max for each particle (one number: always it).
struct ParticleRange {
    float min;
    float max;
    ParticleRange(float value) : min(value), max(value) {}  // NOLINT: a plain number is a fixed range
    ParticleRange(float low, float high) : min(low), max(high) {}
};

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

enum class EmitterShape {
    Point,   // from the object's origin, along its up axis
    Sphere,  // from inside the sphere of shapeRadius, outwards
    Cone,    // from a disc of shapeRadius, within coneAngle of the up axis
};
enum class SimulationSpace {
    Local,  // particles move with the object
    World,  // particles stay where they were emitted
};

struct Particle {
    glm::vec3 position;  // in the system's simulation space (see ParticleSystem::WorldPosition)
    glm::vec3 velocity;
    float size;
    glm::vec4 color;      // the start colour times colorOverLifetime at this age
    glm::vec4 baseColor;  // the start colour
    float age;
    float lifetime;
};

// Particles simulated on the CPU in game time (frozen at time scale 0), for a face to draw.
// The randomness is seeded per system: the same settings and seed give the same particles.
//
// A cycle lasts `duration`: emission runs at `emissionRate` per second plus the bursts at
// their times; a looping system starts the next cycle, any other stops emitting and stays
// alive until its last particle expires. Child systems (on descendant objects) are played,
// stopped and cleared with their parent unless asked otherwise.
class ParticleSystem : public Component {
public:
    static constexpr float kGravity = 9.81f;

    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f;
    float emissionRate = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleRange startLifetime = 5.0f;
    ParticleRange startSpeed = 5.0f;
    ParticleRange startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f;  // 1: falls at 9.81 m/s² along world down
    EmitterShape shape = EmitterShape::Cone;
    float shapeRadius = 1.0f;
    float coneAngle = 25.0f;  // degrees
    SimulationSpace simulationSpace = SimulationSpace::Local;
    Gradient colorOverLifetime;
    size_t maxParticles = 1000;
    std::uint32_t seed = 1;

    // Starts a cycle (nothing changes for a system already playing). A system started with
    // no particles left restarts its random sequence from `seed`.
    void Play(bool withChildren = true);
    // Stops emitting; the particles live out their lifetimes unless `clear`.
    void Stop(bool clear = false, bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits now, playing or not (up to maxParticles).
    void Emit(int count);

    bool IsPlaying() const { return playing_; }
    // Playing, or particles left (in the children too unless asked otherwise).
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float PlaybackTime() const { return static_cast<float>(time_); }
    const std::vector<Particle>& Particles() const { return particles_; }
    size_t ParticleCount() const { return particles_.size(); }
    glm::vec3 WorldPosition(const Particle& particle) const;

protected:
    void OnStart() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren) const;
    void PlayThis();
    void Age(float dt);
    void RunEmission(double dt);
    void FireBursts();
    void Spawn();
    void SpawnShape(glm::vec3& position, glm::vec3& direction);
    float Random01();
    float Pick(const ParticleRange& range);
    glm::vec3 RandomDirection();

    std::mt19937 random_{1};
    bool playing_ = false;
    double time_ = 0.0;
    double emissionCarry_ = 0.0;  // the part of a particle owed from earlier frames
    std::vector<ParticleBurst> burstOrder_;
    size_t nextBurst_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace rr
