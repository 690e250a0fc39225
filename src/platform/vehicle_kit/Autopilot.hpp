#pragma once

#include <cstddef>
#include <vector>

#include "platform/vehicle_kit/DriveInputs.hpp"
#include "platform/vehicle_kit/RoutePoint.hpp"

namespace rr {

class CarController;

// Drives a car along a route, one physics step at a time: pure-pursuit steering towards a
// point ahead on the route, throttle and brake to reach each waypoint at its speed (braking
// early for slower waypoints ahead), straight and steady through the air over jumps, and a
// short reverse when it finds itself stuck. After the last waypoint it stops.
class Autopilot {
public:
    struct Tuning {
        float reachRadius = 4.0f;        // m: a waypoint this close counts as passed
        float lookAheadMin = 6.0f;       // m
        float lookAheadTime = 0.6f;      // s of travel at the current speed
        float brakingDecel = 7.0f;       // m/s² it plans to brake with
        float throttleGain = 0.12f;      // throttle per km/h below the target
        float brakeGain = 0.08f;         // brake per km/h above the target
        float speedTolerance = 4.0f;     // km/h above the target before braking
        float stuckSpeed = 3.0f;         // km/h
        float stuckTime = 2.0f;          // s below stuckSpeed while trying to drive
        float reverseTime = 1.5f;        // s of backing up
    };

    explicit Autopilot(std::vector<RoutePoint> route);
    Autopilot(std::vector<RoutePoint> route, Tuning tuning);

    // The inputs for this physics step.
    DriveInputs Drive(const CarController& car);

    const std::vector<RoutePoint>& Route() const { return route_; }
    // Index of the waypoint it is heading for (Route().size() once finished).
    size_t NextWaypoint() const { return next_; }
    bool Finished() const { return next_ >= route_.size(); }
    // Where it steers towards (the last one computed).
    glm::vec3 SteeringTarget() const { return aim_; }
    // The speed it wants now, km/h.
    float TargetSpeed() const { return targetSpeed_; }

    Tuning tuning;

private:
    void Advance(glm::vec3 position);
    glm::vec3 PointAhead(glm::vec3 position, float distance) const;
    float PlannedSpeed(glm::vec3 position) const;
    float SteerTowards(const CarController& car, glm::vec3 target) const;
    DriveInputs Reverse(const CarController& car);

    glm::vec3 PreviousPoint() const;

    std::vector<RoutePoint> route_;
    glm::vec3 start_{0.0f};
    bool started_ = false;
    size_t next_ = 0;
    float lastThrottle_ = 0.0f;
    glm::vec3 aim_{0.0f};
    float targetSpeed_ = 0.0f;
    float stuckFor_ = 0.0f;
    float reversingFor_ = 0.0f;
};

}  // namespace rr
