#pragma once

#include <string>
#include <vector>

#include "platform/assets/JsonReader.hpp"

namespace rr {

// Stand-in until the classic catalogs land: the classic level catalog (levels from 1).
//   {"type": "AllGameLevelsInfo", "TotalLevelNumber": 12, "LevelsPrefabs": ["levels/level01.json", ...]}
class AllGameLevelsInfo {
public:
    static constexpr const char* kAssetType = "AllGameLevelsInfo";
    static constexpr const char* kCurrentLevelKey = "ZUQ_currentLevel";
    static constexpr const char* kUnlockedLevelsKey = "ZUQ_unlockedLevels";

    int TotalLevelNumber = 0;
    std::vector<std::string> LevelsPrefabs;

    static const AllGameLevelsInfo* Instance();
    static void ResetInstance();

    int TotalLevels() const { return TotalLevelNumber; }
    int PP_CurrentLevelNumber() const;
    void SetPP_CurrentLevelNumber(int level) const;
    int PP_UnlockedLevels() const;
    void SetPP_UnlockedLevels(int level) const;

    static AllGameLevelsInfo FromJson(JsonReader& reader);
};

}  // namespace rr
