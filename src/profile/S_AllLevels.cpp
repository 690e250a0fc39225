/*
 * Keeps the level progress in the PreferenceStore and derives the number of levels from the build.
 * Levels count from 0, so an unlocked count of 3 means levels 0 to 2 are playable.
 * RecordLevelCompleted stores the stars and calls UnlockLevelAfter; SelectLevelAfter reads the
 * resulting count, so it must run after the unlock to move past the newest level.
 */
#include "profile/S_AllLevels.hpp"

#include "loading/BuildIndex.hpp"
#include "platform/assets/CatalogCache.hpp"
#include "platform/core/World.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace rr {

const S_AllLevels* S_AllLevels::Instance() {
    return CatalogCache::Get<S_AllLevels>({"level catalog", "levels go on without their button templates"}).get();
}

void S_AllLevels::ResetInstance() { CatalogCache::Reset<S_AllLevels>(); }

int S_AllLevels::TotalLevels() const {
    const World* world = World::Current();
    return (world ? world->SceneCountInBuild() : 0) - BuildIndex::kFirstLevel;
}

int S_AllLevels::PP_CurrentLevelNumber() const { return PreferenceStore::GetInt(kCurrentLevelKey, 0); }

void S_AllLevels::SetPP_CurrentLevelNumber(int level) const { PreferenceStore::SetInt(kCurrentLevelKey, level); }

// The default of 1 makes level 0 playable in a fresh save.
int S_AllLevels::PP_UnlockedLevels() const { return PreferenceStore::GetInt(kUnlockedLevelsKey, 1); }

void S_AllLevels::SetPP_UnlockedLevels(int count) const { PreferenceStore::SetInt(kUnlockedLevelsKey, count); }

std::string S_AllLevels::StarsKey(int levelNumber) { return kStarsEarnedKey + std::to_string(levelNumber); }

int S_AllLevels::TotalStarsEarned(int levelNumber) const {
    return PreferenceStore::GetInt(StarsKey(levelNumber), 0);
}

void S_AllLevels::SetTotalStars(int levelNumber, int totalStars) const {
    PreferenceStore::SetInt(StarsKey(levelNumber), totalStars);
}

void S_AllLevels::RecordLevelCompleted(int levelNumber) const {
    // Groups the star and unlock writes into one save.
    PreferenceStore::Batch completion;
    SetTotalStars(levelNumber, kStarsForCompletion);
    UnlockLevelAfter(levelNumber);
}

void S_AllLevels::UnlockLevelAfter(int levelNumber) const {
    const int unlocked = PP_UnlockedLevels();
    // With 3 of 10 levels unlocked, finishing level 2 raises the count to 4, while replaying level
    // 1 leaves it at 3.
    if (unlocked < TotalLevels() && unlocked == levelNumber + 1) SetPP_UnlockedLevels(unlocked + 1);
}

void S_AllLevels::SelectLevelAfter(int levelNumber) const {
    // With 3 unlocked, level 1 leads to 2, but level 2 stays selected.
    SetPP_CurrentLevelNumber(levelNumber < PP_UnlockedLevels() - 1 ? levelNumber + 1 : levelNumber);
}

S_AllLevels S_AllLevels::FromJson(JsonReader& reader) {
    S_AllLevels catalog;
    catalog.levelButtonPrefab = reader.String("levelButtonPrefab");
    catalog.levelButtonPrefab2 = reader.String("levelButtonPrefab2");
    return catalog;
}

}  // namespace rr
