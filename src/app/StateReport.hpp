#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/World.hpp"

namespace rr {

// The one-line JSON picture of the running game that a scenario's `state` prints:
// t, timeScale, scenes, activeScene, objects, prefs, events, ads, sounds, music, log,
// layout, car, input.
class StateReport {
public:
    // What `sounds` and `log` show: gathered since the last `state`, kept until it prints
    // (the newest kLimit of each).
    struct SinceLast {
        static constexpr size_t kLimit = 10000;
        std::vector<std::string> sounds;
        std::vector<std::string> log;
        void Gather();
        void Clear();
    };

    static nlohmann::ordered_json Make(World& world, double seconds, SinceLast& since);
    // The fields of Make in order, and one of them alone (nullopt for a name that is not
    // one): what `expect` and `until` test without building the rest.
    static const std::vector<std::string>& FieldNames();
    static std::optional<nlohmann::ordered_json> Field(World& world, double seconds, SinceLast& since,
                                                       const std::string& name);
    // One line of JSON; a byte that is not UTF-8 (from a damaged save, say) shows as U+FFFD.
    static std::string Text(const nlohmann::ordered_json& value);
    static std::string Text(const nlohmann::json& value);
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
    static nlohmann::ordered_json UiState(World& world);
};

}  // namespace rr
