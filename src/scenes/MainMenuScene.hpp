#pragma once

#include "platform/core/Scene.hpp"

namespace rr {

// Build index 2: the main menu.
class MainMenuScene {
public:
    static void Build(Scene& scene);
};

}  // namespace rr
