#pragma once

#include <memory>
#include <string>

#include "platform/document/SceneDocument.hpp"

namespace rr {

// The documents of the build's fixed scenes, read from the assets root and checked when the
// game starts, so a broken one stops the start with one line naming the file and the path.
struct SceneDocuments {
    static constexpr const char* kLoading = "scenes/loading.json";
    static constexpr const char* kPersistent = "scenes/persistent.json";
    static constexpr const char* kMainMenu = "scenes/main_menu.json";
    static constexpr const char* kGameplay = "scenes/gameplay.json";
    static constexpr const char* kMessageDialog = "scenes/message_dialog.json";
    static constexpr const char* kAdTestScreen = "scenes/ad_test_screen.json";
    static constexpr const char* kClassicBoot = "scenes/classic_boot.json";
    static constexpr const char* kClassicHome = "scenes/classic_home.json";
    static constexpr const char* kClassicGameplay = "scenes/classic_gameplay.json";

    // Reads and checks one document (after declaring the game's components); throws AssetError.
    static std::shared_ptr<const SceneDocument> Load(const std::string& file);
};

}  // namespace rr
