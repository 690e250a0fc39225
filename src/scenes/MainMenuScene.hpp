#pragma once

#include "platform/core/Scene.hpp"
#include "platform/core/Template.hpp"

namespace rr {

// Build index 2: the main menu, with its panels (level list, garage, settings, store,
// privacy policy, more games), the top bar with the cash, the back button and the quit panel.
class MainMenuScene {
public:
    static void Build(Scene& scene);
    // The level list's two button shapes, upper and lower row, registered under the names
    // the level catalog gives them.
    static void RegisterTemplates();
    static Template LevelButtonTemplate(const std::string& name, bool upperRow);
};

}  // namespace rr
