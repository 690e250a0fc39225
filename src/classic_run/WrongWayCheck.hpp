#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/vehicle_kit/RoutePoint.hpp"

namespace rr {

// On the player's car in a classic level. Every physics step it probes the track straight
// ahead of `Raycaster` (its own object unless set) and keeps what the probe hit. It also
// shows the "WRONG WAY" notice while the car has been driving back along the level's route
// for a couple of seconds, and hides it once the car heads the right way again. The notice
// only informs: it never fails the level.
class WrongWayCheck : public Component {
public:
    // Driving back for this long brings the notice up.
    static constexpr float kNoticeSeconds = 2.0f;
    // Slower than this (km/h) the heading says nothing: a car turning round on the spot.
    static constexpr float kMovingSpeed = 10.0f;
    // How far from the route's direction (as a cosine) still counts as going back: a car
    // more than 120 degrees off the route's heading.
    static constexpr float kBackwardsCosine = -0.5f;

    Weak<SceneObject> Raycaster;
    std::optional<RaycastHit> hit;
    // The notice; the run controller hands it the gameplay scene's "WrongWayText".
    Weak<SceneObject> WrongWayText;
    Weak<SceneObject> WrongWayCollider;
    bool WWColliderDirectionChanged = false;
    std::vector<Weak<SceneObject>> CheckPoints;
    int CurrentCheckpoint = 0;

    void DetecterRaycast();
    void CheckPointDetect() {}
    bool WrongWayShown() const { return shown_; }

    // The route's direction at the segment nearest to `position` (on the ground plane),
    // unit length; nullopt for a route of fewer than two distinct points.
    static std::optional<glm::vec3> RouteDirectionNear(const std::vector<RoutePoint>& route, glm::vec3 position);
    // Whether a car moving with `velocity` (m/s) goes back against `routeDirection`.
    static bool GoingBack(glm::vec3 velocity, glm::vec3 routeDirection);

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnDisabled() override;

private:
    void FollowHeading(float dt);
    void ShowNotice(bool on);

    float backSeconds_ = 0.0f;
    bool shown_ = false;
};

}  // namespace rr
