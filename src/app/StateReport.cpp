#include "app/StateReport.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ScenarioWidgets.hpp"
#include "platform/core/Log.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace rr {

double StateReport::Tidy(double value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return std::strtod(text, nullptr);
}

nlohmann::ordered_json StateReport::Make(World& world, double seconds) {
    nlohmann::ordered_json state;
    state["t"] = Tidy(seconds);
    state["timeScale"] = Tidy(world.GetClock().TimeScale());
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (Scene* scene : world.LoadedScenes())
        if (scene->BuildIndex() >= 0) scenes.push_back(scene->BuildIndex());
    state["scenes"] = scenes;
    Scene* active = world.ActiveScene();
    state["activeScene"] = active && active->BuildIndex() >= 0 ? nlohmann::ordered_json(active->BuildIndex())
                                                                : nlohmann::ordered_json(nullptr);
    state["objects"] = Objects(world);
    state["prefs"] = Prefs();
    state["events"] = Analytics::SessionEvents();
    state["ads"] = nlohmann::ordered_json::object();
    state["sounds"] = ScenarioWidgets::TakeStartedSounds();
    state["music"] = ScenarioWidgets::Music(world);
    state["log"] = LogLines();
    return state;
}

nlohmann::ordered_json StateReport::Objects(World& world) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    world.ForEachScene([&](Scene& scene) {
        scene.ForEachObject([&](SceneObject& o) {
            if (o.Name().empty()) return;
            nlohmann::ordered_json entry;
            entry["name"] = o.Name();
            entry["path"] = o.Path();
            entry["scene"] = scene.BuildIndex();
            entry["active"] = o.ActiveInHierarchy();
            ScenarioWidgets::Describe(o, entry);
            objects.push_back(std::move(entry));
        });
    });
    return objects;
}

nlohmann::ordered_json StateReport::Prefs() {
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const auto& entry : PreferenceStore::All()) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, float>)
                    prefs[entry.key] = Tidy(v);
                else
                    prefs[entry.key] = v;
            },
            entry.value);
    }
    return prefs;
}

nlohmann::ordered_json StateReport::LogLines() {
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const LogLine& line : Log::TakeLines()) {
        if (line.level == LogLevel::Info)
            lines.push_back(line.text);
        else
            lines.push_back(std::string(Log::LevelName(line.level)) + ": " + line.text);
    }
    return lines;
}

}  // namespace rr
