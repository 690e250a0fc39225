#pragma once

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TempFolder.hpp"

namespace rr::test {

// Fills `data` with the game's data folder, file by file, and a classic level catalog of its
// own: `levelCount` levels that go round the shipped classic level files in name order.
inline void MakeClassicDataFolder(const TempFolder& data, int levelCount) {
    const std::filesystem::path real = RAMPRUSH_SOURCE_ASSETS;
    for (const auto& entry : std::filesystem::directory_iterator(real))
        if (entry.path().filename() != "resources")
            std::filesystem::create_directory_symlink(entry.path(), data.Path() / entry.path().filename());
    std::filesystem::create_directory(data.Path() / "resources");
    for (const auto& entry : std::filesystem::directory_iterator(real / "resources"))
        if (entry.path().filename() != "AllGameLevelsInfo.json")
            std::filesystem::create_symlink(entry.path(), data.Path() / "resources" / entry.path().filename());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(real / "classic_levels"))
        files.push_back("classic_levels/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    nlohmann::json prefabs = nlohmann::json::array();
    for (int i = 0; i < levelCount; ++i) prefabs.push_back(files[static_cast<size_t>(i) % files.size()]);
    data.Write("resources/AllGameLevelsInfo.json",
               nlohmann::json{{"type", "AllGameLevelsInfo"}, {"TotalLevelNumber", levelCount}, {"LevelsPrefabs", prefabs}}
                   .dump());
}

}  // namespace rr::test
