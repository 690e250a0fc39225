#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/vehicle_kit/RoutePoint.hpp"

namespace rr {

class CarController;
class Text;

// Frees a car the player cannot drive out of (pinned against a rail, on its side, nosed
// into an obstacle). When the car has stood nearly still for `stuckSeconds` while the player
// is asking it to move (throttle or brake), `StuckCarHint` shows and offers a reset: the
// reset action (R, the pad's back) or a press of the hint puts the car back on the road at
// the nearest point of the level's route behind it, at rest and facing along the route, at
// no cost. A reset is refused while the car is in the air or wrecked, while the run holds it
// (a respawn, the classic second life or continue offer), before the start, after the
// finish or the failure and during a pause; the refusal is a log line. Works in both
// editions: the current level's `Level` route, or the classic level's `LevelHandler` route.
// It rides on an object that stays active with the HUD; the hint is a child it shows.
class StuckCarRescue : public Component {
public:
    static inline thread_local StuckCarRescue* Instance = nullptr;
    static constexpr const char* kHintPrefix = "STUCK? ";

    Weak<SceneObject> StuckCarHint;
    Weak<Text> StuckCarHintText;
    float stuckSpeed = 3.0f;     // km/h: below this the car counts as still
    float stuckSeconds = 3.0f;   // still this long while the player drives: the hint
    float trying = 0.1f;         // throttle or brake above this: the player wants to move
    float behind = 2.0f;         // metres back along the route from the car's nearest point
    float searchBack = 40.0f;    // metres further back to look for road (a gap below)

    // The hint's text: "STUCK? PRESS R OR BACK TO RESET" with the bindings in use.
    static std::string HintText();
    bool HintShown() const;
    // Puts the car back on the road when the run allows it; false (and a log line) otherwise.
    bool ResetCar();
    // Why a reset cannot happen now, or nothing when it can.
    std::optional<std::string> WhyNoReset() const;
    // Where a reset puts a car standing at `position`: a point of the road under `route`,
    // `behind` metres back from the route's point nearest to it, and the route's heading
    // there. Nothing when no road is found under the route within `searchBack` metres.
    struct Place {
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f, 0.0f, -1.0f};
    };
    std::optional<Place> PlaceBehind(const std::vector<RoutePoint>& route, glm::vec3 position) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

private:
    static const std::vector<RoutePoint>* Route();
    void ShowHint(bool on);

    float stillFor_ = 0.0f;
};

}  // namespace rr
