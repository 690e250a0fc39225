#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/World.hpp"

namespace rr {

// The one-line JSON picture of the running game that a scenario's `state` prints:
// t, timeScale, scenes, activeScene, objects, prefs, events, ads, sounds, music, log.
class StateReport {
public:
    static nlohmann::ordered_json Make(World& world, double seconds);
    // Floats rounded to six significant digits, so 0.3f prints as 0.3.
    static double Tidy(double value);

private:
    static nlohmann::ordered_json Objects(World& world);
    static nlohmann::ordered_json Prefs();
    static nlohmann::ordered_json LogLines();
};

}  // namespace rr
