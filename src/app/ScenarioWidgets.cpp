#include "app/ScenarioWidgets.hpp"

namespace rr {

std::string ScenarioWidgets::Click(World&, const std::string& name, const std::function<void()>&) {
    return "no button named \"" + name + "\"";
}

std::string ScenarioWidgets::SetSlider(World&, const std::string& name, float) {
    return "no slider named \"" + name + "\"";
}

std::string ScenarioWidgets::SetToggle(World&, const std::string& name, bool) {
    return "no toggle named \"" + name + "\"";
}

void ScenarioWidgets::Describe(SceneObject&, nlohmann::ordered_json&) {}

std::vector<std::string> ScenarioWidgets::TakeStartedSounds() { return {}; }

nlohmann::ordered_json ScenarioWidgets::Music(World&) { return nullptr; }

}  // namespace rr
