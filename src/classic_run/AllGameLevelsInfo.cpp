#include "classic_run/AllGameLevelsInfo.hpp"

#include "platform/assets/CatalogCache.hpp"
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

AllGameLevelsInfo AllGameLevelsInfo::FromJson(JsonReader& reader) {
    reader.AllowOnly({"type", "TotalLevelNumber", "LevelsPrefabs"});
    AllGameLevelsInfo catalog;
    catalog.LevelsPrefabs = reader.Array("LevelsPrefabs", [](JsonReader& level) { return level.AsString(); });
    catalog.TotalLevelNumber = reader.Int("TotalLevelNumber");
    return catalog;
}

}  // namespace rr
