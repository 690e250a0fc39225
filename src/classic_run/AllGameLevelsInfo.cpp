/*
 * Turns the classic catalog's JSON into a list of level templates and answers from it which
 * template a level number stands for. Progress takes another path: each getter and setter goes
 * straight to the preference store and keeps no copy here, which is why even the setters are const
 * and a write is seen by the next read. The progress methods take numbers as given; the range
 * check sits in LevelPrefab.
 */
#include "classic_run/AllGameLevelsInfo.hpp"

#include <filesystem>

#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/CatalogCache.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace rr {

const AllGameLevelsInfo* AllGameLevelsInfo::Instance() {
    return CatalogCache::Get<AllGameLevelsInfo>({"classic level catalog", "the classic game has no levels"}).get();
}

void AllGameLevelsInfo::ResetInstance() { CatalogCache::Reset<AllGameLevelsInfo>(); }

int AllGameLevelsInfo::PP_CurrentLevelNumber() const { return PreferenceStore::GetInt(kCurrentLevelKey, 1); }

void AllGameLevelsInfo::SetPP_CurrentLevelNumber(int level) const { PreferenceStore::SetInt(kCurrentLevelKey, level); }

int AllGameLevelsInfo::PP_UnlockedLevels() const { return PreferenceStore::GetInt(kUnlockedLevelsKey, 1); }

void AllGameLevelsInfo::SetPP_UnlockedLevels(int level) const { PreferenceStore::SetInt(kUnlockedLevelsKey, level); }

int AllGameLevelsInfo::TotalStarsEarned(int levelNumber) const {
    return PreferenceStore::GetInt(StarsKey(levelNumber), 0);
}

void AllGameLevelsInfo::SetTotalStars(int levelNumber, int totalStars) const {
    PreferenceStore::SetInt(StarsKey(levelNumber), totalStars);
}

std::string AllGameLevelsInfo::StarsKey(int levelNumber) { return kStarsEarnedKey + std::to_string(levelNumber); }

const std::string* AllGameLevelsInfo::LevelPrefab(int levelNumber) const {
    // With 12 levels, 12 gives index 11, while 0 and 13 fall through to the error. The lower bound
    // is tested before the cast, so the index cannot wrap.
    if (levelNumber >= 1 && levelNumber <= TotalLevelNumber) return &LevelsPrefabs[static_cast<size_t>(levelNumber - 1)];
    Log::Error("classic level " + std::to_string(levelNumber) + " is not one of the " +
               std::to_string(TotalLevelNumber) + " levels (counted from 1)");
    return nullptr;
}

AllGameLevelsInfo AllGameLevelsInfo::FromJson(JsonReader& reader) {
    reader.AllowOnly({"type", "TotalLevelNumber", "LevelsPrefabs"});
    AllGameLevelsInfo catalog;
    catalog.LevelsPrefabs = reader.Array("LevelsPrefabs", [](JsonReader& level) {
        const std::string file = level.AsString();
        if (!std::filesystem::is_regular_file(AssetPaths::Root() / file)) level.Fail("no level file \"" + file + "\"");
        return file;
    });
    const int levels = static_cast<int>(catalog.LevelsPrefabs.size());
    catalog.TotalLevelNumber = reader.Int("TotalLevelNumber");
    // LevelPrefab checks against TotalLevelNumber and not the vector's size, so this bound keeps
    // its index inside the list. An empty list is refused whatever the number.
    if (catalog.TotalLevelNumber < 1 || catalog.TotalLevelNumber > levels)
        reader.Field("TotalLevelNumber").Fail("must lie between 1 and the " + std::to_string(levels) + " LevelsPrefabs");
    return catalog;
}

}  // namespace rr
