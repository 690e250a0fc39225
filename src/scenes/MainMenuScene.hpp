#pragma once

#include <memory>

#include "platform/core/World.hpp"
#include "platform/document/SceneDocument.hpp"

namespace rr {

// Build index 2: the main menu (scenes/main_menu.json) with its panels (level list, garage,
// settings, store, privacy policy, more games), the top bar with the cash, the back button
// and the quit panel; then what the catalogs decide: the level list's width, the house ad's
// settings, the store's shelf and the showroom.
class MainMenuScene {
public:
    static SceneBuild MakeBuild(std::shared_ptr<const SceneDocument> document);
    static void Build(const std::shared_ptr<const SceneDocument>& document, Scene& scene);
};

}  // namespace rr
