/*
 * Shows what the player's car does to its surroundings through particle systems and pooled scene
 * objects. OnStart builds the pools, all inactive, and notes the flame's full emission rate;
 * OnLateFrame looks the car up afresh and hands it to one method per effect, with the preset's
 * effects share scaling their counts. The shadow is handled before the on/off test, so it works
 * without particles. Landing, Skids and Smoke compare this frame with state stored in earlier
 * ones, so they must run at most once a frame.
 */
#include "level_run/CarEffects.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "level_run/Gameplay.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/QualitySettings.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"
#include "vehicle/CarBodyModel.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// Darker than any level's asphalt, and opaque: all the marks draw in one batch.
constexpr glm::vec4 kSkidColor{0.1f, 0.1f, 0.11f, 1.0f};
constexpr float kMarkLift = 0.015f;   // m over the road, clear of its surface
constexpr float kMarkStep = 0.35f;    // m of travel between a wheel's marks
constexpr float kMarkBreak = 2.5f;    // m: a longer step (a hop, a respawn) starts a new line
constexpr float kStreakNear = 1.5f, kStreakFar = 32.0f;  // m ahead of the camera
constexpr float kStreakInner = 2.8f, kStreakOuter = 7.0f;  // m off the view's axis

constexpr float kShadowReach = 10.0f;  // m under the car beyond which its shadow has faded out
constexpr float kShadowDarkness = 0.5f;

void SetShare(ParticleSystem& system, float base, float share) { system.emissionRate = base * share; }

// A flat disc of radius 0.5, black, opaque in the middle and clear at its rim.
std::shared_ptr<const Mesh> ShadowDisc() {
    // Built on the first call and shared from then on. Vertex 0 is the middle; segment i adds its
    // inner-ring vertex at 1 + 2i and its rim vertex at 2 + 2i, which the index sums below rely
    // on.
    static const std::shared_ptr<const Mesh> disc = [] {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "CarShadow";
        const int segments = 24;
        const std::uint32_t middle = mesh->AddVertex({0, 0, 0}, kUp, {0.5f, 0.5f}, {0, 0, 0, 1});
        for (int i = 0; i < segments; ++i) {
            const float a = glm::two_pi<float>() * float(i) / float(segments);
            const glm::vec3 inner(0.3f * std::cos(a), 0.0f, 0.3f * std::sin(a));
            mesh->AddVertex(inner, kUp, {0.5f, 0.5f}, {0, 0, 0, 0.8f});
            mesh->AddVertex(inner / 0.3f * 0.5f, kUp, {0.5f, 0.5f}, {0, 0, 0, 0});
        }
        for (int i = 0; i < segments; ++i) {
            // The modulo closes the ring: for i = 23, a is 47 and b wraps to 1.
            const std::uint32_t a = 1 + 2 * std::uint32_t(i), b = 1 + 2 * std::uint32_t((i + 1) % segments);
            // Counter-clockwise seen from above (+Y).
            mesh->AddTriangle(middle, b, a);
            mesh->AddQuad(a, b, b + 1, a + 1);
        }
        return std::shared_ptr<const Mesh>(mesh);
    }();
    return disc;
}

}  // namespace

StuntCar* CarEffects::PlayerCar() {
    const Gameplay* run = Gameplay::Instance;
    return run ? run->playerCar.Get() : nullptr;
}

float CarEffects::Random01() {
    // A linear congruential step that relies on unsigned wrap-around. The top 24 bits over 2^24
    // fit a float exactly, so the result stays below 1; the fixed seed repeats the same sequence
    // for each new component.
    random_ = random_ * 1664525u + 1013904223u;
    return static_cast<float>(random_ >> 8) / 16777216.0f;
}

void CarEffects::OnStart() {
    // The full rate is kept because Boost overwrites emissionRate each frame; scaling the current
    // value instead would shrink it again and again.
    if (ParticleSystem* flame = BoostFlame.Get()) flameRate_ = flame->emissionRate;
    if (SceneObject* parent = SkidMarks.Get())
        for (int i = 0; i < kMaxSkidMarks; ++i) {
            SceneObject& mark = parent->CreateChild("SkidMark");
            MeshRenderer& shown = MeshRenderer::AddTo(mark, MeshShape::Plane, glm::vec3(1.0f), kSkidColor);
            shown.castShadows = false;
            mark.SetActive(false);
            marks_.push_back(&mark);
        }
    if (!CarShadow) {
        SceneObject& shadow = Obj().CreateChild("CarShadow");
        MeshRenderer& shown = MeshRenderer::AddMesh(shadow, ShadowDisc(), glm::vec4(0.0f, 0.0f, 0.0f, kShadowDarkness));
        shown.unlit = true;
        shown.castShadows = false;
        shadow.SetActive(false);
        CarShadow = Weak<SceneObject>(&shadow);
    }
    if (SceneObject* parent = SpeedStreaks.Get())
        for (int i = 0; i < kMaxStreaks; ++i) {
            SceneObject& streak = parent->CreateChild("SpeedStreak");
            MeshRenderer& shown = MeshRenderer::AddTo(streak, MeshShape::Box, glm::vec3(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
            shown.unlit = true;
            shown.castShadows = false;
            streak.SetActive(false);
            streakObjects_.push_back(&streak);
            streaks_.emplace_back();
            // Scattered over the whole depth range, so the first streaks do not all arrive from
            // afar together.
            NewStreak(streaks_.back(), true);
        }
}

void CarEffects::OnLateFrame() {
    StuntCar* car = PlayerCar();
    const bool on = car && VehicleSettings::UseParticleEffects() && !StuntCar::ShowroomMode();
    const float share = on ? std::max(0.0f, QualitySettings::Current().Level().effects) : 0.0f;
    Shadow(car);
    if (!on) {
        if (ParticleSystem* flame = BoostFlame.Get()) flame->Stop();
        if (ParticleSystem* smoke = WreckSmoke.Get()) smoke->Stop();
        HideStreaks(0);
        return;
    }
    Boost(*car, share);
    Landing(*car);
    Skids(*car, share);
    Sparks(*car, share);
    Smoke(*car);
    Streaks(*car, share, Time::DeltaTime());
}

void CarEffects::Boost(const StuntCar& car, float share) {
    ParticleSystem* flame = BoostFlame.Get();
    if (!flame) return;
    const bool burning = car.boostInput > 0.0f && !car.IsCarDestroyed && share > 0.0f;
    if (const SceneObject* exhaust = car.Obj().Find(CarBodyModel::kExhaustName)) {
        // The exhaust's up axis points out of the back of the car, the way the flame blows.
        flame->Obj().SetPositionAndRotation(exhaust->Position(), exhaust->Rotation());
    }
    SetShare(*flame, flameRate_, share);
    if (burning && !flame->IsPlaying()) flame->Play();
    if (!burning && flame->IsPlaying()) flame->Stop();
}

void CarEffects::Landing(const StuntCar& car) {
    const bool inAir = car.CarInAir;
    if (inAir) airborneFor_ += Time::DeltaTime();
    // True just on the first frame back on the ground. It needs the air time and wasInAir_ of the
    // frames before, so the reset and the update come after it. A 0.2 s hop raises no dust.
    if (wasInAir_ && !inAir && airborneFor_ >= kLandingAfter && !car.IsCarDestroyed)
        if (ParticleSystem* dust = LandingDust.Get()) {
            dust->Obj().SetPosition(car.Obj().Position());
            const float share = QualitySettings::Current().Level().effects;
            dust->Emit(std::max(1, static_cast<int>(std::round(kDustPuffs * share))));
        }
    if (!inAir) airborneFor_ = 0.0f;
    wasInAir_ = inAir;
}

void CarEffects::Skids(const StuntCar& car, float share) {
    const int wheels = car.WheelCount();
    lastContact_.resize(static_cast<size_t>(wheels));
    marking_.resize(static_cast<size_t>(wheels), false);
    const auto& templateWheels = car.Template().wheels;
    for (int i = 0; i < wheels; ++i) {
        const CarController::WheelState& wheel = car.Wheel(i);
        const size_t w = static_cast<size_t>(i);
        const bool slides = wheel.grounded && wheel.slip >= kSkidSlip && car.speed >= kSkidSpeed && !car.IsCarDestroyed;
        if (!slides) {
            marking_[w] = false;
            continue;
        }
        const float step = glm::length(wheel.contactPoint - lastContact_[w]);
        // A wheel's first sliding frame, or one too far from the last point, only sets a new
        // starting point, so no mark stretches across the gap.
        if (!marking_[w] || step > kMarkBreak) {
            lastContact_[w] = wheel.contactPoint;
            marking_[w] = true;
            continue;
        }
        // lastContact_ stays put here, so short steps add up: at 0.2 m a frame the first is
        // skipped and the second lays one 0.4 m mark. It also means LayMark gets points at least
        // kMarkStep apart.
        if (step < kMarkStep) continue;
        const float width = w < templateWheels.size() ? templateWheels[w].width * 0.8f : 0.2f;
        LayMark(lastContact_[w], wheel.contactPoint, wheel.contactNormal, width, share);
        lastContact_[w] = wheel.contactPoint;
    }
}

void CarEffects::LayMark(glm::vec3 from, glm::vec3 to, glm::vec3 normal, float width, float share) {
    // The marks form a ring: with a share of 0.5 just the first 120 are used, and the 121st mark
    // laid moves the oldest one. With no SkidMarks parent the pool is empty and nothing is laid.
    const int pool = std::min(static_cast<int>(marks_.size()), static_cast<int>(std::round(kMaxSkidMarks * share)));
    if (pool <= 0) return;
    if (nextMark_ >= pool) nextMark_ = 0;
    SceneObject& mark = *marks_[static_cast<size_t>(nextMark_++)];
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    const glm::vec3 up = glm::length(normal) > 0.5f ? glm::normalize(normal) : kUp;
    // The division needs from and to apart, which Skids ensures.
    mark.SetPositionAndRotation((from + to) * 0.5f + up * kMarkLift, glm::quatLookAtRH(along / length, up));
    // The extra 0.05 makes marks laid end to end overlap slightly instead of showing seams.
    mark.SetLocalScale({width, 1.0f, length + 0.05f});
    mark.SetActive(true);
    marksLaid_ = std::min(marksLaid_ + 1, pool);
}

void CarEffects::Sparks(const StuntCar& car, float share) {
    ParticleSystem* sparks = RailSparks.Get();
    if (!sparks || car.speed < kScrapeSpeed || car.IsCarDestroyed) return;
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics) return;
    const glm::vec3 half = car.Template().body.size * 0.5f;
    const glm::vec3 center = car.Template().body.center;
    // Four probe points: just outside each flank, 60% of the way from the middle to the front and
    // rear ends. One system serves them all, moved to each touching point before it emits; at full
    // share that is up to 16 sparks a frame.
    for (float side : {-1.0f, 1.0f})
        for (float end : {-0.6f, 0.6f}) {
            const glm::vec3 local = center + glm::vec3(side * (half.x + 0.12f), 0.0f, end * half.z);
            const glm::vec3 at = car.Obj().TransformPoint(local);
            if (!physics->SceneryOverlaps(at, 0.1f, &car.Obj())) continue;
            sparks->Obj().SetPosition(at);
            sparks->Emit(std::max(1, static_cast<int>(std::round(kSparksPerFrame * share))));
        }
}

// Over the wreck until the car is put back on the road (its wheels come back later still).
void CarEffects::Smoke(const StuntCar& car) {
    ParticleSystem* smoke = WreckSmoke.Get();
    if (!smoke) return;
    // Taken on the wreck's first frame only, hence before smoking_ is updated. If the count is 5
    // then, a later 6 ends the smoke even while IsCarDestroyed is still true.
    if (car.IsCarDestroyed && !smoking_) wreckTeleports_ = car.TeleportCount();
    smoking_ = car.IsCarDestroyed;
    if (smoking_ && car.TeleportCount() == wreckTeleports_) {
        smoke->Obj().SetPosition(car.Obj().Position());
        if (!smoke->IsPlaying()) smoke->Play();
    } else if (smoke->IsPlaying()) {
        smoke->Stop();
    }
}

void CarEffects::Shadow(const StuntCar* car) {
    SceneObject* shadow = CarShadow.Get();
    if (!shadow) return;
    PhysicsWorld* physics = PhysicsWorld::Current();
    const bool wanted = car && physics && !car->IsCarDestroyed && QualitySettings::Current().Level().shadowMapSize <= 0;
    // The ray starts 0.5 m above the car's position, so ground at that very height still lies
    // below its start, and ground->distance includes that 0.5.
    const auto ground = wanted ? physics->RaycastScenery(car->Obj().Position() + kUp * 0.5f, -kUp, kShadowReach, &car->Obj())
                               : std::nullopt;
    if (!ground) {
        if (shadow->ActiveSelf()) shadow->SetActive(false);
        return;
    }
    const glm::vec3 forward = car->Obj().Forward();
    const glm::vec3 up = glm::normalize(ground->normal);
    // The car's forward laid flat on the ground plane. The trace of up keeps normalize from
    // dividing by zero when the car points straight along the normal.
    const glm::vec3 along = glm::normalize(forward - up * glm::dot(forward, up) + 1e-4f * up);
    shadow->SetPositionAndRotation(ground->point + up * 0.03f, glm::quatLookAtRH(along, up));
    const glm::vec3 size = car->Template().body.size;
    // The disc is 1 across, so the scale is its size: a 1.8 by 4 m body gets a 2.25 by 4.4 m
    // shadow.
    shadow->SetLocalScale({size.x * 1.25f, 1.0f, size.z * 1.1f});
    // Fades with height, less the ray's 0.5 m head start: a distance of 0.5 gives alpha 0.5, and
    // 5.5 gives 0.25.
    if (auto* shown = shadow->GetComponent<MeshRenderer>())
        shown->color.a = kShadowDarkness * std::clamp(1.0f - (ground->distance - 0.5f) / kShadowReach, 0.0f, 1.0f);
    if (!shadow->ActiveSelf()) shadow->SetActive(true);
}

void CarEffects::NewStreak(Streak& streak, bool anywhere) {
    // Round the edges of the picture: to the sides and above, never over the car below the
    // middle.
    streak.angle = glm::radians(-35.0f + 250.0f * Random01());
    streak.radius = kStreakInner + (kStreakOuter - kStreakInner) * Random01();
    // A recycled streak returns at 25.6 to 32 m, the far fifth of the range, so streaks do not
    // come back in step.
    streak.depth = anywhere ? kStreakNear + (kStreakFar - kStreakNear) * Random01() : kStreakFar * (0.8f + 0.2f * Random01());
}

void CarEffects::HideStreaks(int from) {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < streakObjects_.size(); ++i)
        if (streakObjects_[i]->ActiveSelf()) streakObjects_[i]->SetActive(false);
    streaksShown_ = std::min(streaksShown_, std::max(from, 0));
}

void CarEffects::Streaks(const StuntCar& car, float share, float dt) {
    const Camera* camera = Camera::Main();
    // Strength runs from 0 at 110 km/h to 1 at 180. The count doubles it, so at full share 127.5
    // km/h shows 12 streaks and 145 all 24; above that they only grow longer, stronger and faster.
    const float strength = std::clamp((car.speed - kStreakSpeed) / kFullStreaks, 0.0f, 1.0f);
    const int shown = camera && !car.CarInAir ? static_cast<int>(std::round(kMaxStreaks * share * std::min(1.0f, strength * 2.0f)))
                                              : 0;
    HideStreaks(shown);
    if (shown <= 0) return;
    const SceneObject& eye = camera->Obj();
    const glm::vec3 forward = eye.Forward(), right = eye.Right(), up = eye.Up();
    const float travel = car.speed / 3.6f * dt * 1.6f;  // they pass a little faster than the road
    const float length = 1.0f + 3.0f * strength;
    for (int i = 0; i < shown && i < static_cast<int>(streaks_.size()); ++i) {
        Streak& streak = streaks_[static_cast<size_t>(i)];
        streak.depth -= travel;
        // Its near end stays in front of the camera: one reaching past it would fill the screen.
        if (streak.depth - 0.5f * length < kStreakNear) NewStreak(streak, false);
        streak.depth = std::max(streak.depth, kStreakNear + 0.5f * length);
        SceneObject& object = *streakObjects_[static_cast<size_t>(i)];
        // Set along the camera's axes, so the streaks turn with the view; the 0.6 flattens their
        // ring into an ellipse wider than high.
        const glm::vec3 offset = right * (std::cos(streak.angle) * streak.radius) + up * (std::sin(streak.angle) * streak.radius * 0.6f);
        object.SetPositionAndRotation(eye.Position() + forward * streak.depth + offset, eye.Rotation());
        object.SetLocalScale({0.035f, 0.035f, length});
        if (auto* shownStreak = object.GetComponent<MeshRenderer>()) shownStreak->color.a = 0.12f + 0.3f * strength;
        if (!object.ActiveSelf()) object.SetActive(true);
    }
    streaksShown_ = shown;
}

}  // namespace rr
