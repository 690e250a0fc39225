/*
 * Checks the classic level catalog: progress saved in the preference store under its own keys,
 * level files looked up by number, and the handling of a broken catalog file. Level numbers count
 * from 1 throughout. The shared instance, the asset cache and the asset root are static, so the
 * fixture resets them before and after each test.
 */
#include "classic_run/AllGameLevelsInfo.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "scenes/LevelFile.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

class AllGameLevelsInfoTest : public ::testing::Test {
protected:
    // The instance is dropped after the root and cache are set, so the next use of it works from
    // the real assets and not from an earlier test's folder.
    AllGameLevelsInfoTest() {
        Log::Clear();
        PreferenceStore::Open(":memory:");
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        Assets::ClearCache();
        AllGameLevelsInfo::ResetInstance();
    }
    ~AllGameLevelsInfoTest() override {
        PreferenceStore::Close();
        // The broken catalog test leaves the root on its temporary folder, so it is put back here
        // for whatever runs next.
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        Assets::ClearCache();
        AllGameLevelsInfo::ResetInstance();
    }
};

TEST_F(AllGameLevelsInfoTest, ProgressCountsFromOneUnderItsOwnKeys) {
    const AllGameLevelsInfo catalog;
    EXPECT_EQ(catalog.PP_CurrentLevelNumber(), 1);
    EXPECT_EQ(catalog.PP_UnlockedLevels(), 1);
    EXPECT_EQ(catalog.TotalStarsEarned(1), 0);

    catalog.SetPP_CurrentLevelNumber(3);
    catalog.SetPP_UnlockedLevels(4);
    // The level comes first and the star count second, so level 12 with 3 stars is stored as 3
    // under the key ending in 12. "StarsEarned11" is among the keys checked below, which also
    // covers a number shifted by one.
    catalog.SetTotalStars(12, 3);
    EXPECT_EQ(PreferenceStore::GetInt("ZUQ_currentLevel", 0), 3);
    EXPECT_EQ(PreferenceStore::GetInt("ZUQ_unlockedLevels", 0), 4);
    EXPECT_EQ(PreferenceStore::GetInt("ZUQ_StarsEarned12", 0), 3);
    for (const char* current : {"currentLevel", "unlockedLevels", "StarsEarned12", "StarsEarned11"})
        EXPECT_FALSE(PreferenceStore::HasKey(current)) << current << ": the current game's progress is not touched";
}

TEST_F(AllGameLevelsInfoTest, TheGamesLevelsAreRealClassicLevelFilesReachedFromLevelOne) {
    const AllGameLevelsInfo& catalog = *AllGameLevelsInfo::Instance();
    ASSERT_TRUE(Log::History().empty()) << Log::History().front().text;
    ASSERT_GE(catalog.TotalLevels(), 1);
    // Level 1 is the first entry of the list, and the result points into the catalog's own list
    // instead of at a copy.
    EXPECT_EQ(catalog.LevelPrefab(1), &catalog.LevelsPrefabs.front());
    for (int n = 1; n <= catalog.TotalLevels(); ++n) {
        const std::string* file = catalog.LevelPrefab(n);
        // Stops the test on a null result, because the next line dereferences the pointer.
        ASSERT_NE(file, nullptr) << n;
        EXPECT_NO_THROW(LevelFile::LoadClassic(*file)) << *file;
    }
    // Numbers just outside the range give null and leave a log message, so callers have to check
    // the result.
    for (int n : {0, -1, catalog.TotalLevels() + 1}) EXPECT_EQ(catalog.LevelPrefab(n), nullptr) << n;
    EXPECT_TRUE(Log::Contains("counted from 1"));
}

// Unlike the car catalog, which falls back to one stock car, a broken level catalog ends up with
// zero levels. One log entry must name the file and the field.
TEST_F(AllGameLevelsInfoTest, ABrokenCatalogIsNamedAndLeavesNoLevels) {
    test::TempFolder folder;
    folder.Write("levels/a.json", "{}");
    AssetPaths::SetRoot(folder.Path().string());
    struct Case {
        const char* what;
        const char* body;
        const char* named;
    };
    // The count must be present, at least 1 and no more than the listed templates: 2 levels with
    // one template fails. In the third case the count fits but b.json is never written, and the
    // message uses the list's zero-based index.
    for (const Case& c : {Case{"more levels than templates", R"("TotalLevelNumber": 2, "LevelsPrefabs": ["levels/a.json"])",
                               "TotalLevelNumber"},
                          Case{"no level", R"("TotalLevelNumber": 0, "LevelsPrefabs": [])", "TotalLevelNumber"},
                          Case{"a template that is not there", R"("TotalLevelNumber": 1, "LevelsPrefabs": ["levels/b.json"])",
                               "LevelsPrefabs[0]"},
                          Case{"no count", R"("LevelsPrefabs": ["levels/a.json"])", "TotalLevelNumber"}}) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, so that the file written below is really loaded and
        // its single message can be counted.
        Log::Clear();
        Assets::ClearCache();
        AllGameLevelsInfo::ResetInstance();
        folder.Write("resources/AllGameLevelsInfo.json", std::string(R"({"type": "AllGameLevelsInfo", )") + c.body + "}");
        EXPECT_EQ(AllGameLevelsInfo::Instance()->TotalLevels(), 0);
        ASSERT_EQ(Log::History().size(), 1u);
        EXPECT_TRUE(Log::Contains("resources/AllGameLevelsInfo.json"));
        EXPECT_TRUE(Log::Contains(c.named));
    }
}

}  // namespace
}  // namespace rr
