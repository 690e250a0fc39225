#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/Operations.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace rr {

// Short hands for building scene UI: every object on the UI layer with a RectTransform, and
// controls bound to operations by name, the way the scenes wire their buttons.
class UiKit {
public:
    // Where an object sits in its parent rect (canvas units, y up): anchors as fractions of
    // the parent, the pivot's offset from them, and the size beyond the anchored area.
    struct Place {
        glm::vec2 anchorMin{0.5f, 0.5f};
        glm::vec2 anchorMax{0.5f, 0.5f};
        glm::vec2 position{0.0f, 0.0f};
        glm::vec2 size{100.0f, 100.0f};

        // Over the whole parent rect.
        static Place Stretch() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }
        // A fixed size pinned to one point of the parent ({0.5, 0.5} is its centre).
        static Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
            return {anchor, anchor, position, size};
        }
    };

    static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
    static constexpr glm::vec4 kButtonColor{0.95f, 0.6f, 0.1f, 1.0f};

    // A root canvas; a higher sort order draws over (and takes the pointer before) lower ones.
    static SceneObject& MakeCanvas(Scene& scene, const std::string& name, int sortOrder = 0);
    // A plain rect object, for grouping.
    static SceneObject& MakeObject(SceneObject& parent, const std::string& name, const Place& place);
    // A tinted rect that blocks the pointer to whatever lies beneath.
    static SceneObject& MakePanel(SceneObject& parent, const std::string& name, const Place& place,
                                  glm::vec4 color = kDim);
    static Image& MakeImage(SceneObject& parent, const std::string& name, const Place& place,
                            const std::string& sprite, glm::vec4 color = kWhite);
    static Text& MakeText(SceneObject& parent, const std::string& name, const std::string& text,
                          const Place& place, float fontSize = 24.0f);
    // A button with a "Text" label child, calling the operation (e.g. "GaragePanel.NextCar").
    static Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& label,
                              const Place& place, const std::string& operation, std::vector<OpArg> args = {});
    // A button that calls `onClick` itself, for a control tied to one component of its scene.
    static Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& label,
                              const Place& place, std::function<void()> onClick);
};

}  // namespace rr
