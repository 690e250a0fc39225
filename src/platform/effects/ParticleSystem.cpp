/*
 * Simulates particles frame by frame: OnFrame ages and moves the living ones, then RunEmission
 * walks the cycle clock forward and spawns what the rate and the bursts owe. Play, Stop, Clear and
 * IsAlive act on the list that Family gathers, while Emit and the frame work concern this system
 * alone. PlayThis must set up the clock, the carry and the sorted bursts before emission runs.
 * Every random draw comes from one generator, so the order of the draws is part of the result for
 * a seed.
 */
#include "platform/effects/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "platform/core/Clock.hpp"
#include "platform/core/SceneObject.hpp"

namespace rr {
namespace {

// Summed frame times rarely land exactly on a burst time or a cycle's end; this tolerance keeps
// either from slipping to the next frame.
constexpr double kTimeSlack = 1e-6;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// A duration of 0 would give steps of no length that use up no time, so a cycle has this minimum.
constexpr double kShortestCycle = 1e-3;
// Bounds the work when cycles are far shorter than a frame; time left after this many cycles is
// dropped.
constexpr int kMaxCyclesPerFrame = 100;

}  // namespace

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) s->PlayThis();
}

void ParticleSystem::Stop(bool clear, bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) {
        s->playing_ = false;
        if (clear) s->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) s->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    const auto family = Family(withChildren);
    return std::any_of(family.begin(), family.end(),
                       [](const ParticleSystem* s) { return s->playing_ || !s->particles_.empty(); });
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return simulationSpace == SimulationSpace::Local ? Obj().TransformPoint(particle.position) : particle.position;
}

void ParticleSystem::OnStart() {
    if (playOnAwake) PlayThis();
}

void ParticleSystem::OnEnabled() {
    if (Started() && playOnAwake) PlayThis();  // the first time is OnStart, once set up
}

// Ageing goes before emission, so a particle emitted this frame keeps age 0 and its starting
// position until the next one.
void ParticleSystem::OnFrame() {
    const float dt = Time::DeltaTime();
    if (dt <= 0.0f) return;
    Age(dt);
    if (playing_) RunEmission(dt);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
    if (!withChildren) return {const_cast<ParticleSystem*>(this)};
    auto family = Obj().GetComponentsInChildren<ParticleSystem>(true);
    // The system itself must be in the list even when the search does not return it.
    if (std::find(family.begin(), family.end(), this) == family.end())
        family.insert(family.begin(), const_cast<ParticleSystem*>(this));
    return family;
}

void ParticleSystem::PlayThis() {
    if (playing_) return;
    // Particles still alive from an earlier run keep the sequence going, so a restart does not
    // repeat them on top of themselves.
    if (particles_.empty()) random_.seed(seed);
    playing_ = true;
    time_ = 0.0;
    emissionCarry_ = 0.0;
    // A sorted copy lets FireBursts walk with one index; changes to bursts during play count from
    // the next start.
    burstOrder_ = bursts;
    std::stable_sort(burstOrder_.begin(), burstOrder_.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    nextBurst_ = 0;
}

void ParticleSystem::Age(float dt) {
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Local velocities are in the object's frame, so world down is turned into that frame to keep
    // particles falling downwards when the object tilts.
    if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(Obj().Rotation()) * gravity;
    for (Particle& p : particles_) {
        // Velocity changes before position, so the move already includes this frame's gravity.
        // Survivors have age below lifetime, which keeps the gradient time under 1.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.color = p.baseColor * colorOverLifetime.Evaluate(p.age / p.lifetime);
    }
}

// Emission over `dt` seconds of the cycle, into the next cycles when it loops.
void ParticleSystem::RunEmission(double dt) {
    const double cycle = std::max(double(duration), kShortestCycle);
    for (int cycles = 0; dt > kTimeSlack && playing_ && cycles < kMaxCyclesPerFrame;) {
        // A step never crosses the end of a cycle; the rest of dt goes into the next pass.
        const double step = std::min(dt, cycle - time_);
        time_ += step;
        dt -= step;
        // Fractions carry over: at 10 per second and frames of 0.04 s the carry goes 0.4, 0.8,
        // 1.2, so the third frame spawns one and keeps 0.2.
        emissionCarry_ += std::max(0.0f, emissionRate) * step;
        const double due = std::floor(emissionCarry_);
        emissionCarry_ -= due;
        for (int i = 0; i < int(due); ++i) Spawn();
        // Bursts fire before the end is checked, so one timed exactly at the duration still goes
        // off, and a later one never does.
        FireBursts();
        if (time_ + kTimeSlack < cycle) continue;
        if (!loop) {
            playing_ = false;
            time_ = cycle;
            break;
        }
        // The next cycle begins now, with its bursts at time 0.
        time_ = 0.0;
        nextBurst_ = 0;
        FireBursts();
        ++cycles;
    }
}

// The index only moves forward within a cycle, so each burst fires once, and a long frame fires
// all that it passed.
void ParticleSystem::FireBursts() {
    while (nextBurst_ < burstOrder_.size() && burstOrder_[nextBurst_].time <= time_ + kTimeSlack)
        Emit(burstOrder_[nextBurst_++].count);
}

void ParticleSystem::Spawn() {
    // A full system drops the particle for good and draws no random numbers for it.
    if (particles_.size() >= maxParticles) return;
    glm::vec3 position(0.0f), direction(0.0f, 1.0f, 0.0f);
    SpawnShape(position, direction);
    Particle p{};
    p.velocity = direction * Pick(startSpeed);
    p.position = position;
    if (simulationSpace == SimulationSpace::World) {
        p.position = Obj().TransformPoint(position);
        // Velocity is a direction and takes only the rotation, not the object's position.
        p.velocity = Obj().Rotation() * p.velocity;
    }
    p.size = Pick(startSize);
    // Age divides by the lifetime, so it must stay above 0.
    p.lifetime = std::max(Pick(startLifetime), 1e-4f);
    p.baseColor = startColor;
    p.color = startColor * colorOverLifetime.Evaluate(0.0f);
    particles_.push_back(p);
}

void ParticleSystem::SpawnShape(glm::vec3& position, glm::vec3& direction) {
    switch (shape) {
        case EmitterShape::Point:
            return;
        case EmitterShape::Sphere:
            direction = RandomDirection();
            // The cube root spreads particles evenly through the volume: a draw of 0.125 gives
            // half the radius, which encloses an eighth of the sphere.
            position = direction * (shapeRadius * std::cbrt(Random01()));
            return;
        case EmitterShape::Cone: {
            // The square root does the same for a disc: a draw of 0.25 gives half the radius, a
            // quarter of the area.
            const float r = shapeRadius * std::sqrt(Random01());
            const float around = kTwoPi * Random01();
            position = glm::vec3(r * std::cos(around), 0.0f, r * std::sin(around));
            const float widest = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 90.0f)));
            // An even cosine between widest and 1 covers the cap evenly instead of crowding its
            // axis. An angle of 0 gives straight up, 90 the whole upper half.
            const float cosine = 1.0f - Random01() * (1.0f - widest);
            const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
            const float spin = kTwoPi * Random01();
            direction = glm::vec3(sine * std::cos(spin), cosine, sine * std::sin(spin));
            return;
        }
    }
}

// The upper 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
float ParticleSystem::Random01() {
    // From the engine's raw output, which the standard fixes, so every machine agrees.
    return float(random_() >> 8) * (1.0f / 16777216.0f);
}

// Draws a number even when min equals max, so widening a fixed range does not shift the draws that
// follow.
float ParticleSystem::Pick(const ParticleRange& range) { return range.min + (range.max - range.min) * Random01(); }

// An even height and an even angle around the axis give directions spread evenly over the sphere.
glm::vec3 ParticleSystem::RandomDirection() {
    const float y = 2.0f * Random01() - 1.0f;
    const float around = kTwoPi * Random01();
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return glm::vec3(r * std::cos(around), y, r * std::sin(around));
}

}  // namespace rr
