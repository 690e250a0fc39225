#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/World.hpp"

namespace rr {

// What scenario commands and `state` do with the widgets and sounds of the running game.
class ScenarioWidgets {
public:
    using FrameRunner = std::function<void(const std::function<void()>& beforeTick)>;
    // Presses the active, interactable button on the object named `name` in the frame that
    // `frame` runs (the press comes after that frame's input ages, before its tick).
    // Returns "" or what went wrong.
    static std::string Click(World& world, const std::string& name, const FrameRunner& frame);
    static std::string SetSlider(World& world, const std::string& name, float value);
    static std::string SetToggle(World& world, const std::string& name, bool on);

    // Adds text, fill, interactable, isOn and value where the object has them.
    static void Describe(SceneObject& object, nlohmann::ordered_json& entry);
    // A UI object's rect and its button's calls; false for an object not laid out on a canvas.
    static bool DescribeLayout(SceneObject& object, nlohmann::ordered_json& entry);
    static std::vector<std::string> TakeStartedSounds();
    static nlohmann::ordered_json Music(World& world);
};

}  // namespace rr
