/*
 * Runs two separate checks each physics step: a probe ahead of the car, and a comparison of its
 * velocity with the nearest stretch of the level's route. Time spent going back adds up in
 * backSeconds_ until the notice appears; one step the right way clears both. The route check works
 * on the ground plane, so height and slope play no part.
 */
#include "classic_run/WrongWayCheck.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "classic_run/LevelHandler.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/PhysicsLayers.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/vehicle_kit/CarController.hpp"

namespace rr {
namespace {

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

void WrongWayCheck::OnCreated() {
    if (!Raycaster.Get()) Raycaster = Weak<SceneObject>(&Obj());
}

void WrongWayCheck::OnPhysicsStep() {
    DetecterRaycast();
    FollowHeading(Clock::kFixedDelta);
}

void WrongWayCheck::OnDisabled() { ShowNotice(false); }

// A probe that meets nothing leaves the previous result in place, so hit may be older than this
// step.
void WrongWayCheck::DetecterRaycast() {
    const SceneObject* from = Raycaster.Get();
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!from || !physics) return;
    // The car's own layer would stop the probe at its bonnet.
    if (std::optional<RaycastHit> found = physics->Raycast(from->Position(), from->Forward(), PhysicsWorld::kUnlimited,
                                                           ~LayerBit(Obj().Layer())))
        hit = found;
}

void WrongWayCheck::FollowHeading(float dt) {
    const CarController* car = GetComponent<CarController>();
    const LevelHandler* level = LevelHandler::Instance;
    // A slow car neither adds to the count nor clears it, so a notice already up stays through a
    // stop.
    if (!car || !level || car->speed < kMovingSpeed) return;
    const std::optional<glm::vec3> along = RouteDirectionNear(level->route, Obj().Position());
    if (!along) return;
    if (GoingBack(car->Body().Velocity(), *along)) {
        backSeconds_ += dt;
        if (backSeconds_ >= kNoticeSeconds) ShowNotice(true);
    } else {
        backSeconds_ = 0.0f;
        ShowNotice(false);
    }
}

void WrongWayCheck::ShowNotice(bool on) {
    if (shown_ == on) return;
    shown_ = on;
    Show(WrongWayText, on);
}

std::optional<glm::vec3> WrongWayCheck::RouteDirectionNear(const std::vector<RoutePoint>& route, glm::vec3 position) {
    const glm::vec3 p = Flat(position);
    float best = std::numeric_limits<float>::infinity();
    std::optional<glm::vec3> direction;
    for (size_t i = 1; i < route.size(); ++i) {
        const glm::vec3 a = Flat(route[i - 1].position);
        const glm::vec3 segment = Flat(route[i].position) - a;
        const float length2 = glm::dot(segment, segment);
        // Points this close on the ground give no direction, and dividing by their distance could
        // fail.
        if (length2 < 1e-6f) continue;
        // The clamp keeps the nearest point on the segment: from x 0 to 10 with the car at 13, t
        // is 130 / 100 = 1.3, cut to 1, the end point.
        const float t = std::clamp(glm::dot(p - a, segment) / length2, 0.0f, 1.0f);
        const glm::vec3 nearest = a + segment * t;
        const float d2 = glm::dot(p - nearest, p - nearest);
        if (d2 < best) {
            best = d2;
            direction = segment / std::sqrt(length2);
        }
    }
    return direction;
}

bool WrongWayCheck::GoingBack(glm::vec3 velocity, glm::vec3 routeDirection) {
    const glm::vec3 flat = Flat(velocity);
    const float speed = glm::length(flat);
    if (speed < 1e-3f) return false;
    // Both vectors have unit length, so the dot product is a cosine: 0 when crossing the route, -1
    // straight back.
    return glm::dot(flat / speed, routeDirection) < kBackwardsCosine;
}

}  // namespace rr
