/*
 * Counts physics steps and cuts them into flights, gathered in `flying_` while no wheel is
 * grounded and moved to `flights` on the first grounded step, so a flight still under way is not
 * in the list.
 */
#include "app/RunObserver.hpp"

#include <algorithm>

#include "platform/core/Clock.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/CarController.hpp"

namespace rr {

double RunObserver::Seconds() const { return steps * Clock::kFixedDelta; }

double RunObserver::LongestFlight() const {
    double longest = 0.0;
    for (const Flight& f : flights) longest = std::max(longest, f.seconds);
    return longest;
}

void RunObserver::OnPhysicsStep() {
    ++steps;
    const glm::vec3 here = Obj().Position();
    if (!car_.AnyWheelGrounded()) {
        if (airSteps_++ == 0) {
            flying_ = Flight{};
            // `steps` already counts this step, so one is taken off: a car first airborne on step
            // 61 took off after 60 steps.
            flying_.start = Seconds() - Clock::kFixedDelta;
            flying_.from = here;
        }
        flying_.path.push_back(here);
        return;
    }
    if (airSteps_ > 0) {
        flying_.seconds = airSteps_ * Clock::kFixedDelta;
        flying_.to = here;
        flights.push_back(std::move(flying_));
    }
    airSteps_ = 0;
}

void RunObserver::OnTriggerEntered(SceneObject& other) {
    if (other.Tag() == "Untagged") return;
    entries.push_back({other.Tag(), other.Name(), Seconds(), Obj().Position()});
}

}  // namespace rr
