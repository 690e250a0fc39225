/*
 * Watches the player's car on each physics step and offers a reset once it has been stuck long
 * enough; the reset itself comes from the bound operation or, in OnFrame, from the reset action.
 * WhyNoReset is the common gate: while it gives a reason the stuck time does not build up, and
 * ResetCar refuses. PlaceBehind then turns the car's position into a spot on the road, using
 * RouteLine for the route and a downward ray for the surface. The stuck time and the hint are
 * cleared together after a successful reset.
 */
#include "vehicle/StuckCarRescue.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "classic_run/GamePlayMasterControl.hpp"
#include "classic_run/LevelHandler.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/Level.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/ui/InputBindings.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"
#include "vehicle/RouteLine.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// Road is looked for from this far above the route down to as far below it.
constexpr float kProbeAbove = 6.0f;
constexpr float kProbeLength = 12.0f;
constexpr float kProbeStep = 2.0f;
// Steeper than this is a wall or a rail, not road.
constexpr float kRoadNormalY = 0.7f;
// As the level's spawn points stand above the road.
constexpr float kAboveRoad = 0.05f;

}  // namespace

void StuckCarRescue::OnCreated() {
    Instance = this;
    Operations::Bind("StuckCarRescue.ResetCar", this, &StuckCarRescue::ResetCar);
}

void StuckCarRescue::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

const std::vector<RoutePoint>* StuckCarRescue::Route() {
    if (Level::Instance) return &Level::Instance->route;
    if (LevelHandler::Instance) return &LevelHandler::Instance->route;
    return nullptr;
}

// Returns the first reason that applies. The car is tested first because later checks use it, and
// the run's own states come before canControl so that the log gives the more telling reason. An
// empty result also promises a car and a route of two points or more, which ResetCar relies on.
std::optional<std::string> StuckCarRescue::WhyNoReset() const {
    CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    if (!car) return "there is no car";
    if (Time::TimeScale() <= 0.0f) return "the game is paused";
    if (const auto* stunt = dynamic_cast<const StuntCar*>(car)) {
        if (stunt->IsCarDestroyed) return "the car is wrecked";
        if (stunt->CarInAir) return "the car is in the air";
    }
    if (const Gameplay* run = Gameplay::Instance) {
        if (!run->LevelAccepted() || run->RunOver()) return "the run is not being driven";
        if (run->gamePaused) return "the run holds the car";
    }
    if (const GamePlayMasterControl* run = GamePlayMasterControl::instance) {
        if (!run->IntroOver() || run->Completed() || run->FailedShown() || run->Failing())
            return "the run is not being driven";
    }
    if (!car->canControl) return "the car is not in the player's hands";
    if (car->Body().IsKinematic()) return "the run holds the car";
    const std::vector<RoutePoint>* route = Route();
    if (!route || route->size() < 2) return "the level has no route";
    return std::nullopt;
}

std::optional<StuckCarRescue::Place> StuckCarRescue::PlaceBehind(const std::vector<RoutePoint>& route,
                                                                 glm::vec3 position) const {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (route.size() < 2 || !physics) return std::nullopt;
    const RouteLine line(route);
    // With the defaults, a car 50 m along starts the search at 48 m and tries every 2 m back to 8
    // m. Near the start the distance is held at 0, and the first point is tried once before the
    // loop ends.
    const float from = std::max(0.0f, line.NearestAlong(position) - behind);
    // Back along the route until there is road under it: behind a gap the nearest point
    // may be over nothing.
    for (float s = from; s >= from - searchBack; s -= kProbeStep) {
        const auto [point, heading] = line.At(std::max(s, 0.0f));
        const auto hit = physics->Raycast(point + kUp * kProbeAbove, -kUp, kProbeLength, StuntCar::kDefaultRaycastMask);
        // Only a surface leaning less than about 45 degrees counts; a steeper hit is passed over
        // and the search goes on further back.
        if (hit && hit->normal.y >= kRoadNormalY) return Place{hit->point + kUp * kAboveRoad, heading};
        if (s <= 0.0f) break;
    }
    return std::nullopt;
}

bool StuckCarRescue::ResetCar() {
    if (auto why = WhyNoReset()) {
        Log::Info("Reset refused: " + *why);
        return false;
    }
    CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    // WhyNoReset has just found both a car and a route, so neither pointer is null here.
    const auto place = PlaceBehind(*Route(), car->Obj().Position());
    if (!place) {
        Log::Info("Reset refused: no road behind the car");
        return false;
    }
    // The heading is level, so it can never be parallel to kUp, a case in which quatLookAt has no
    // valid sideways axis.
    car->Teleport(place->position, glm::quatLookAt(place->forward, kUp));
    // Starts the wait again; otherwise a player still holding the throttle would see the hint on
    // the next step.
    stillFor_ = 0.0f;
    ShowHint(false);
    Log::Info("The car is back on the road");
    return true;
}

void StuckCarRescue::OnPhysicsStep() {
    const CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    if (!car || WhyNoReset()) {
        stillFor_ = 0.0f;
        ShowHint(false);
        return;
    }
    if (car->speed >= stuckSpeed) {
        stillFor_ = 0.0f;
        ShowHint(false);
        return;
    }
    const bool wantsToMove = car->throttleInput > trying || car->brakeInput > trying;
    // Letting go of both pedals starts the count again but leaves a visible hint up; it goes when
    // the car moves, is reset or may not be reset. At the default 3 seconds, short taps on the
    // throttle never add up.
    stillFor_ = wantsToMove ? stillFor_ + Clock::kFixedDelta : 0.0f;
    if (stillFor_ >= stuckSeconds) ShowHint(true);
}

void StuckCarRescue::OnFrame() {
    // While a binding is being captured, the key pressed is meant for the binding, not for a
    // reset.
    if (!InputBindings::Capturing() && InputBindings::Pressed(InputAction::Reset)) ResetCar();
}

// Looks at the hint's own flag, not its parents', so ShowHint still knows what it last set while
// the HUD is hidden.
bool StuckCarRescue::HintShown() const {
    const SceneObject* hint = StuckCarHint.Get();
    return hint && hint->ActiveSelf();
}

void StuckCarRescue::ShowHint(bool on) {
    // Called on every physics step, so an unchanged state returns early, and the text is written
    // only as the hint appears.
    if (on == HintShown()) return;
    if (on)
        if (Text* label = StuckCarHintText.Get()) label->text = HintText();
    Show(StuckCarHint, on);
}

std::string StuckCarRescue::HintText() {
    using Slot = InputBindings::Slot;
    std::string keys = InputBindings::Label(InputAction::Reset, Slot::Key);
    const std::string pad = InputBindings::Label(InputAction::Reset, Slot::Pad);
    // The alternative key is named only when the main one is unbound. With just a pad button the
    // text names that alone, and with nothing bound it asks for a tap.
    if (keys.empty()) keys = InputBindings::Label(InputAction::Reset, Slot::AltKey);
    std::string how = keys;
    if (!pad.empty()) how += (how.empty() ? "" : " OR ") + pad;
    for (char& c : how) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::string(kHintPrefix) + (how.empty() ? "TAP HERE" : "PRESS " + how) + " TO RESET";
}

}  // namespace rr
