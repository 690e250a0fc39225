#pragma once

#include <memory>
#include <string>

#include "loading/BuildIndex.hpp"
#include "platform/assets/JsonReader.hpp"

namespace rr {

// The level catalog: how many levels the game has, which one is selected, how far the player
// has unlocked and the stars earned per level. It holds no list of levels: level n is the
// build's scene BuildIndex::kFirstLevel + n, so the count follows the build. Progress lives in the save file and is
// read on every access, so the store-backed members change no state of the asset itself.
class S_AllLevels {
public:
    static constexpr const char* kAssetType = "S_AllLevels";
    static constexpr const char* kCurrentLevelKey = "currentLevel";
    static constexpr const char* kUnlockedLevelsKey = "unlockedLevels";
    static constexpr const char* kStarsEarnedKey = "StarsEarned";
    static constexpr int kStarsForCompletion = 3;

    // Names of the two level-button templates that the level list alternates.
    std::string levelButtonPrefab;
    std::string levelButtonPrefab2;

    // Loads "S_AllLevels" from the game's resources on first use. A missing or unusable
    // file gets one error line and an empty catalog (no button templates), whose progress
    // still works, so callers never meet a missing catalog.
    static const S_AllLevels* Instance();
    // Forgets the cached catalog (tests, or after the resources change).
    static void ResetInstance();

    // Scenes in the current world's build minus 5, read anew each time.
    int TotalLevels() const;
    int PP_CurrentLevelNumber() const;
    void SetPP_CurrentLevelNumber(int level) const;
    int PP_UnlockedLevels() const;
    void SetPP_UnlockedLevels(int count) const;
    int TotalStarsEarned(int levelNumber) const;
    void SetTotalStars(int levelNumber, int totalStars) const;
    static std::string StarsKey(int levelNumber);
    static int BuildIndexOfLevel(int levelNumber) { return levelNumber + BuildIndex::kFirstLevel; }

    // How the progress moves. Completing level n records 3 stars, then unlocks the next
    // level when n is the newest playable one.
    void RecordLevelCompleted(int levelNumber) const;
    // The unlock rule shared by completing and skipping: grows the unlocked count by one when
    // n is the newest playable level and the count is still below the level count.
    void UnlockLevelAfter(int levelNumber) const;
    // Moving on from level n: selects n + 1 when it is playable, otherwise keeps n.
    void SelectLevelAfter(int levelNumber) const;

    static S_AllLevels FromJson(JsonReader& reader);
};

}  // namespace rr
