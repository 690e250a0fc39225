#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/World.hpp"

namespace rr {

// The one-line JSON picture of the running game that a scenario's `state` prints:
// t, timeScale, scenes, activeScene, objects, prefs, events, ads, sounds, music, log,
// layout, car, input.
class StateReport {
public:
    // What `sounds` and `log` show: gathered since the last `state`, kept until it prints.
    struct SinceLast {
        std::vector<std::string> sounds;
        std::vector<std::string> log;
        void Gather();
        void Clear();
    };

    static nlohmann::ordered_json Make(World& world, double seconds, SinceLast& since);
    // Floats rounded to six significant digits, so 0.3f prints as 0.3.
    static double Tidy(double value);
    // A field of a state by dotted path: "prefs.cash", "scenes.0", "objects.cashText.text"
    // (in a list of named entries a name picks the last entry with it).
    static nlohmann::json Lookup(const nlohmann::json& state, const std::string& path, std::string& error);
    // Equal, numbers within a millionth.
    static bool SameValue(const nlohmann::json& a, const nlohmann::json& b);

private:
    static nlohmann::ordered_json Objects(World& world);
    static nlohmann::ordered_json Layout(World& world);
    static nlohmann::ordered_json Prefs();
    static nlohmann::ordered_json Car();
    static nlohmann::ordered_json InputState();
};

}  // namespace rr
