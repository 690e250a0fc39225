#pragma once

#include <string>
#include <vector>

#include "platform/assets/JsonReader.hpp"

namespace rr {

// The classic level catalog: the level templates the classic run places into its one
// gameplay scene, and, in the save file, the selected level, how far the player has
// unlocked and the stars per level. Classic levels are counted from 1, and every key carries
// the "ZUQ_" prefix, so the classic progress never meets the current one.
//
//   {"type": "AllGameLevelsInfo", "TotalLevelNumber": 12,
//    "LevelsPrefabs": ["classic_levels/level01.json", ...]}
//
// A level template is a classic level file under the assets folder, registered as a
// template under the same name when the classic build is made; level n uses
// LevelsPrefabs[n - 1].
// TotalLevelNumber may be less than the templates listed (the later ones wait), never more.
class AllGameLevelsInfo {
public:
    static constexpr const char* kAssetType = "AllGameLevelsInfo";
    static constexpr const char* kCurrentLevelKey = "ZUQ_currentLevel";
    static constexpr const char* kUnlockedLevelsKey = "ZUQ_unlockedLevels";
    static constexpr const char* kStarsEarnedKey = "ZUQ_StarsEarned";

    int TotalLevelNumber = 0;
    std::vector<std::string> LevelsPrefabs;

    // Loads "AllGameLevelsInfo" on first use. A missing or unusable file gets one error line
    // and a catalog without levels, whose progress still works.
    static const AllGameLevelsInfo* Instance();
    // Forgets the cached catalog (tests, or after the resources change).
    static void ResetInstance();

    int TotalLevels() const { return TotalLevelNumber; }
    // The progress, read from and written to the save file on every access.
    int PP_CurrentLevelNumber() const;
    void SetPP_CurrentLevelNumber(int level) const;
    int PP_UnlockedLevels() const;
    void SetPP_UnlockedLevels(int level) const;
    // Nothing in the classic game records stars; these only read and write the key.
    int TotalStarsEarned(int levelNumber) const;
    void SetTotalStars(int levelNumber, int totalStars) const;
    // "ZUQ_StarsEarned" + n: "ZUQ_StarsEarned12" for level 12.
    static std::string StarsKey(int levelNumber);

    // Level n's template (n from 1), or nullptr with an error line when n names no level.
    const std::string* LevelPrefab(int levelNumber) const;

    static AllGameLevelsInfo FromJson(JsonReader& reader);
};

}  // namespace rr
