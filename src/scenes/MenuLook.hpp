#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "scenes/UiKit.hpp"

namespace rr {

// The menus' palette and their two recurring shapes, shared by every scene that shows a
// menu panel (the settings panel also opens over a paused level): a deep night blue behind
// warm orange controls.
class MenuLook {
public:
    static constexpr glm::vec4 kBackground{0.05f, 0.07f, 0.13f, 0.94f};
    static constexpr glm::vec4 kBoxColor{0.11f, 0.14f, 0.22f, 1.0f};
    static constexpr glm::vec4 kSecondaryButton{0.22f, 0.45f, 0.85f, 1.0f};
    static constexpr glm::vec4 kGold{1.0f, 0.85f, 0.2f, 1.0f};
    static constexpr glm::vec4 kSubtle{0.7f, 0.75f, 0.85f, 1.0f};

    // A full-screen menu panel named `name`, hidden until something opens it, with its
    // heading ("<name>Heading").
    static SceneObject& MakePanel(SceneObject& canvas, const std::string& name, const std::string& heading);
    // A button in the blue of the less important choices, calling the operation.
    static Button& SecondaryButton(SceneObject& parent, const std::string& name, const std::string& label,
                                   const UiKit::Place& place, const std::string& operation);
    // The same, calling `onClick` itself.
    static Button& SecondaryButton(SceneObject& parent, const std::string& name, const std::string& label,
                                   const UiKit::Place& place, std::function<void()> onClick);
};

}  // namespace rr
