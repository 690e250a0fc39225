#include "platform/vehicle_kit/Autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Clock.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/CarController.hpp"

namespace rr {
namespace {

constexpr float kKmh = 3.6f;
// Braking below this speed would select reverse; the handbrake holds the car instead.
constexpr float kLowestBrakingSpeed = 6.0f;

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// Where p falls along a → b on the ground plane: 0 at a, 1 at b (not clamped).
float Along(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
    const glm::vec3 ab = Flat(b - a);
    const float len2 = glm::dot(ab, ab);
    return len2 > 1e-6f ? glm::dot(Flat(p - a), ab) / len2 : 1.0f;
}

float Wheelbase(const CarTemplate& car) {
    float front = 0.0f, back = 0.0f;
    for (const CarTemplate::Wheel& w : car.wheels) {
        front = std::min(front, w.position.z);
        back = std::max(back, w.position.z);
    }
    return std::max(back - front, 1.0f);
}

}  // namespace

Autopilot::Autopilot(std::vector<RoutePoint> route) : Autopilot(std::move(route), Tuning{}) {}

Autopilot::Autopilot(std::vector<RoutePoint> route, Tuning tuning_) : tuning(tuning_), route_(std::move(route)) {}

glm::vec3 Autopilot::PreviousPoint() const { return next_ == 0 ? start_ : route_[next_ - 1].position; }

void Autopilot::Advance(glm::vec3 position) {
    while (next_ < route_.size()) {
        const glm::vec3 target = route_[next_].position;
        const bool close = glm::length(Flat(target - position)) < tuning.reachRadius;
        if (!close && Along(PreviousPoint(), target, position) < 1.0f) break;
        ++next_;
    }
}

glm::vec3 Autopilot::PointAhead(glm::vec3 position, float distance) const {
    if (Finished()) return route_.back().position;
    glm::vec3 a = PreviousPoint();
    glm::vec3 b = route_[next_].position;
    glm::vec3 from = a + (b - a) * std::clamp(Along(a, b, position), 0.0f, 1.0f);
    for (size_t i = next_;; ++i) {
        b = route_[i].position;
        const float left = glm::length(Flat(b - from));
        if (left >= distance || i + 1 >= route_.size()) {
            // Past the last waypoint the route goes on straight.
            const glm::vec3 dir = left > 1e-3f ? (b - from) / left : glm::normalize(Flat(b - a) + glm::vec3(0, 0, 1e-4f));
            return from + dir * distance;
        }
        distance -= left;
        a = from = b;
    }
}

float Autopilot::PlannedSpeed(glm::vec3 position) const {
    // The waypoint's own speed, lowered wherever a slower waypoint ahead could not be
    // reached in time by braking at tuning.brakingDecel.
    float planned = route_[next_].speed / kKmh;
    float travelled = glm::length(Flat(route_[next_].position - position));
    for (size_t i = next_; i < route_.size(); ++i) {
        if (i > next_) travelled += glm::length(Flat(route_[i].position - route_[i - 1].position));
        // Past the distance it takes to brake from the plan to a standstill no waypoint can
        // lower it: the rest of a long route need not be summed every step.
        if (tuning.brakingDecel >= 0.0f && std::sqrt(2.0f * tuning.brakingDecel * travelled) >= planned) break;
        const float v = route_[i].speed / kKmh;
        planned = std::min(planned, std::sqrt(v * v + 2.0f * tuning.brakingDecel * travelled));
    }
    return planned * kKmh;
}

float Autopilot::SteerTowards(const CarController& car, glm::vec3 target) const {
    const SceneObject& self = car.Obj();
    const glm::vec3 local = glm::inverse(self.Rotation()) * (target - self.Position());
    const float distance = std::max(glm::length(glm::vec2(local.x, local.z)), 0.1f);
    const float alpha = std::atan2(local.x, -local.z);  // right of the nose is positive
    if (std::abs(alpha) > glm::radians(90.0f)) return alpha > 0 ? 1.0f : -1.0f;
    // Pure pursuit: the arc through the target point, turned into a wheel angle.
    const float curvature = 2.0f * std::sin(alpha) / distance;
    const float wheelAngle = std::atan(curvature * Wheelbase(car.Template()));
    return std::clamp(glm::degrees(wheelAngle) / std::max(car.SteerLimit(), 1.0f), -1.0f, 1.0f);
}

DriveInputs Autopilot::Reverse(const CarController& car) {
    reversingFor_ -= Clock::kFixedDelta;
    if (reversingFor_ <= 0.0f) stuckFor_ = 0.0f;
    DriveInputs in;
    in.brake = 1.0f;  // at a standstill the brake pedal selects reverse and backs up
    in.steer = car.direction < 0 ? -SteerTowards(car, aim_) : 0.0f;
    return in;
}

DriveInputs Autopilot::Drive(const CarController& car) {
    const glm::vec3 position = car.Obj().Position();
    if (!started_) {
        start_ = position;
        started_ = true;
    }
    Advance(position);
    DriveInputs in;
    if (Finished()) {
        targetSpeed_ = 0.0f;
        if (car.speed > kLowestBrakingSpeed) in.brake = 1.0f;
        in.handbrake = 1.0f;
        return in;
    }
    if (reversingFor_ > 0.0f) return Reverse(car);

    const float lookAhead = std::max(tuning.lookAheadMin, car.speed / kKmh * tuning.lookAheadTime);
    aim_ = PointAhead(position, lookAhead);
    targetSpeed_ = PlannedSpeed(position);

    if (car.IsInAir()) {
        // Hold the line over a jump: same throttle, wheels straight.
        in.throttle = lastThrottle_;
        return in;
    }
    in.steer = SteerTowards(car, aim_);
    const float error = targetSpeed_ - car.speed;
    if (error > -tuning.speedTolerance * 0.5f) {
        in.throttle = std::clamp(0.3f + error * tuning.throttleGain, 0.0f, 1.0f);
    } else if (error < -tuning.speedTolerance) {
        if (car.speed > kLowestBrakingSpeed)
            in.brake = std::clamp(-error * tuning.brakeGain, 0.0f, 1.0f);
        else
            in.handbrake = 1.0f;
    }
    in.boost = (route_[next_].boost && error > 5.0f) ? 1.0f : 0.0f;
    if (car.direction < 0) {
        // Left in reverse: the throttle brings it back to a forward gear.
        in.throttle = 1.0f;
        in.brake = 0.0f;
    }
    lastThrottle_ = in.throttle;

    const bool tryingToDrive = in.throttle > 0.5f && car.AnyWheelGrounded();
    stuckFor_ = (tryingToDrive && car.speed < tuning.stuckSpeed) ? stuckFor_ + Clock::kFixedDelta : 0.0f;
    if (stuckFor_ > tuning.stuckTime) reversingFor_ = tuning.reverseTime;
    return in;
}

}  // namespace rr
