/*
 * Checks level progress: how many levels the build holds, which are unlocked, which is selected
 * and how many stars each has. Progress is kept in PreferenceStore and the level count comes from
 * the scene list of the current World, so tests that depend on the count create a World first. The
 * catalog file supplies just the names of the button templates, and the last test shows that
 * progress works without it.
 */
#include "profile/S_AllLevels.hpp"

#include <gtest/gtest.h>

#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

// Every entry is the same empty scene, as these tests depend on the length of the list and load
// nothing from it.
BuildTable BuildOf(int scenes) { return BuildTable(static_cast<size_t>(scenes), SceneBuild{"Scene", nullptr}); }

class S_AllLevelsTest : public ::testing::Test {
protected:
    S_AllLevelsTest() {
        Log::Clear();
        PreferenceStore::Open(":memory:");
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        Assets::ClearCache();
        S_AllLevels::ResetInstance();
    }
    ~S_AllLevelsTest() override {
        S_AllLevels::ResetInstance();
        PreferenceStore::Close();
    }
    const S_AllLevels& Levels() { return *S_AllLevels::Instance(); }
};

TEST_F(S_AllLevelsTest, TheLevelCountFollowsTheBuild) {
    struct Case {
        int scenes;
        int levels;
    };
    // Five scenes are not levels, so 25 scenes give 20. The result is not held at zero: 3 scenes
    // give -2.
    for (const Case c : {Case{25, 20}, Case{6, 1}, Case{5, 0}, Case{3, -2}}) {
        World world(BuildOf(c.scenes));
        EXPECT_EQ(Levels().TotalLevels(), c.levels) << c.scenes << " scenes";
    }
    // The same offset the other way: level 19, the last of 20, is scene 19 + 5 = 24, the last
    // index in a build of 25.
    EXPECT_EQ(S_AllLevels::BuildIndexOfLevel(19), 24);
}

TEST_F(S_AllLevelsTest, CompletingALevelRecordsStarsAndUnlocksOnlyFromTheNewestOne) {
    struct Case {
        const char* what;
        int unlockedBefore;
        int completed;
        int unlockedAfter;
    };
    // The unlocked count goes up only if the completed level is the last unlocked one and another
    // follows. With 4 unlocked, finishing level 3 gives 5 and finishing level 1 leaves 4; at 20 of
    // 20 it stays put.
    const std::vector<Case> cases = {
        {"fresh install, level 0", 1, 0, 2},
        {"newest playable level", 4, 3, 5},
        {"an older level", 4, 1, 4},
        {"the last level, all playable", 20, 19, 20},
        {"a count already at the top", 20, 18, 20},
    };
    World world(BuildOf(25));
    for (const Case& c : cases) {
        PreferenceStore::DeleteAll();
        // A count of 1 is left unwritten, so the first case runs on the default of a fresh
        // install.
        if (c.unlockedBefore != 1) Levels().SetPP_UnlockedLevels(c.unlockedBefore);
        Levels().RecordLevelCompleted(c.completed);
        EXPECT_EQ(PreferenceStore::GetInt("unlockedLevels", -1), c.unlockedAfter) << c.what;
        EXPECT_EQ(PreferenceStore::GetInt("StarsEarned" + std::to_string(c.completed), -1), 3) << c.what;
    }
}

TEST_F(S_AllLevelsTest, CompletingTheFirstLevelTwiceKeepsTheSameProgress) {
    World world(BuildOf(25));
    Levels().RecordLevelCompleted(0);
    // After the first pass two levels are unlocked, so level 0 is no longer the newest one and
    // unlocks nothing more.
    Levels().RecordLevelCompleted(0);
    EXPECT_EQ(PreferenceStore::GetInt("StarsEarned0", -1), 3);
    EXPECT_EQ(Levels().PP_UnlockedLevels(), 2);
}

TEST_F(S_AllLevelsTest, MovingOnSelectsTheNextLevelOnlyWhenItIsPlayable) {
    struct Case {
        int unlocked;
        int from;
        int selected;
    };
    World world(BuildOf(25));
    // Levels count from 0, so with 3 unlocked level 2 is the last playable one, and moving on from
    // it stays there. In the third case the store still holds 2 from the pass before, so reading 0
    // shows that the level moved on from is itself written.
    for (const Case c : {Case{3, 1, 2}, Case{3, 2, 2}, Case{1, 0, 0}}) {
        Levels().SetPP_UnlockedLevels(c.unlocked);
        Levels().SelectLevelAfter(c.from);
        EXPECT_EQ(PreferenceStore::GetInt("currentLevel", -1), c.selected) << c.unlocked << "/" << c.from;
    }
}

TEST_F(S_AllLevelsTest, KeysAreWrittenExactlyAsTheGameStoresThem) {
    World world(BuildOf(25));
    Levels().SetPP_CurrentLevelNumber(7);
    Levels().SetTotalStars(11, 2);
    // The keys are spelled out here because renaming one would lose the progress in existing
    // saves.
    EXPECT_EQ(PreferenceStore::GetInt("currentLevel", -1), 7);
    EXPECT_EQ(PreferenceStore::GetInt("StarsEarned11", -1), 2);
    EXPECT_EQ(Levels().TotalStarsEarned(11), 2);
}

TEST_F(S_AllLevelsTest, TheCatalogNamesItsButtonTemplates) {
    EXPECT_EQ(Levels().levelButtonPrefab, "LevelButton");
    EXPECT_EQ(Levels().levelButtonPrefab2, "LevelButton2");
    EXPECT_EQ(S_AllLevels::Instance(), S_AllLevels::Instance());
}

TEST_F(S_AllLevelsTest, AnUnusableCatalogIsReportedAndProgressStillWorks) {
    struct Case {
        const char* what;
        const char* file;  // nullptr: no file
        const char* error;
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, "resources/S_AllLevels.json: no level catalog there"},
        {"malformed", "{\"type\": \"S_AllLevels\", ", "resources/S_AllLevels.json"},
        {"wrong field type", "{\"type\": \"S_AllLevels\", \"levelButtonPrefab\": 3, \"levelButtonPrefab2\": \"B\"}",
         "levelButtonPrefab"},
        {"another asset", "{\"type\": \"S_AllCars\"}", "no level catalog there"},
    };
    World world(BuildOf(7));
    for (const Case& c : cases) {
        test::TempFolder assets;
        // The folder is made even when no file goes into it, so the first case is a missing
        // catalog and not a missing folder.
        assets.MakeFolder("resources");
        if (c.file) assets.Write("resources/S_AllLevels.json", c.file);
        AssetPaths::SetRoot(assets.Path());
        Assets::ClearCache();
        // The new root, the emptied cache and the dropped instance all have to be in place before
        // Instance() is called, or it could answer from the previous case.
        S_AllLevels::ResetInstance();
        Log::Clear();
        ASSERT_NE(S_AllLevels::Instance(), nullptr) << c.what;
        EXPECT_TRUE(Log::Contains(c.error)) << c.what;
        // A rejected catalog leaves the names empty; in the wrong type case not even the valid
        // second field rescues the first.
        EXPECT_EQ(Levels().levelButtonPrefab, "") << c.what;
        Levels().SetPP_UnlockedLevels(2);
        EXPECT_EQ(Levels().PP_UnlockedLevels(), 2) << c.what;
    }
}

}  // namespace
}  // namespace rr
