/*
 * Checks the sprite names that the S_MyResources singleton reads from
 * resources/S_MyResources.json, first with the source assets and then with small files written to
 * a temporary folder. The singleton, the asset cache, the asset root and the log are shared by the
 * whole process, so they must be reset before Instance() is asked for. The second test repeats
 * that reset for each row of its table, because each row needs its own file read afresh.
 */
#include "profile/S_MyResources.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Log.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

class S_MyResourcesTest : public ::testing::Test {
protected:
    S_MyResourcesTest() {
        // The log is emptied before the reset, so a test that finds it empty knows its own load
        // wrote nothing.
        Log::Clear();
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        Assets::ClearCache();
        S_MyResources::ResetInstance();
    }
    ~S_MyResourcesTest() override {
        // A test may leave the root on a folder that has gone out of scope, so the source assets
        // go back before the next test.
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        Assets::ClearCache();
        S_MyResources::ResetInstance();
    }
};

TEST_F(S_MyResourcesTest, SpritesAreLookedUpBySecondsLeftAndByCarAfterTheStarter) {
    const S_MyResources& resources = *S_MyResources::Instance();
    EXPECT_TRUE(Log::History().empty());
    EXPECT_EQ(resources.CountdownSprite(0), resources.CountdownSprites[0]) << "0 is GO";
    EXPECT_EQ(resources.CountdownSprite(3), resources.CountdownSprites[3]);
    EXPECT_EQ(resources.CarButtonSpriteOf(1), resources.CarButtonSprite[0]);
    // Car numbers count from 1 and the list from 0, so car 1 reads index 0 and car number size()
    // reads the last entry. With two names, cars 1 and 2 have a picture, and 0 and 3 give an empty
    // string.
    const int last = static_cast<int>(resources.CarButtonSprite.size());
    EXPECT_EQ(resources.CarButtonSpriteOf(last), resources.CarButtonSprite.back());
    for (int none : {0, last + 1}) EXPECT_EQ(resources.CarButtonSpriteOf(none), "") << none;
    for (int none : {-1, 4}) EXPECT_EQ(resources.CountdownSprite(none), "") << none;
}

// A countdown list of the wrong length once threw the whole file away, car pictures
// included. At least four count; fewer are named in one line and the rest of the file stays.
TEST_F(S_MyResourcesTest, TheCountdownNeedsAtLeastFourSpritesAndNeverCostsTheRestOfTheFile) {
    struct Case {
        const char* sprites;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {R"(["Go", "1", "2", "3"])", {"Go", "1", "2", "3"}},
        {R"(["Go", "1", "2", "3", "4"])", {"Go", "1", "2", "3", "4"}},
        {R"(["Go", "1", "2"])", {}},
        {R"([])", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprites);
        Log::Clear();
        S_MyResources::ResetInstance();
        Assets::ClearCache();
        test::TempFolder folder;
        folder.Write("resources/S_MyResources.json",
                     std::string(R"({"type": "S_MyResources", "CountdownSprites": )") + c.sprites +
                         R"(, "CarButtonSprite": ["CarA", "CarB"], "rateUsPanel": "Other"})");
        AssetPaths::SetRoot(folder.Path().string());
        const S_MyResources& resources = *S_MyResources::Instance();
        EXPECT_EQ(resources.CountdownSprites, c.kept);
        EXPECT_EQ(resources.CarButtonSprite, (std::vector<std::string>{"CarA", "CarB"}));
        EXPECT_EQ(resources.rateUsPanel, "Other");
        // An empty kept list marks the rows with fewer than four names.
        if (c.kept.empty()) {
            ASSERT_EQ(Log::History().size(), 1u);
            EXPECT_TRUE(Log::Contains("resources/S_MyResources.json: CountdownSprites: needs at least 4"));
            EXPECT_EQ(resources.CountdownSprite(3), "");
        } else {
            EXPECT_TRUE(Log::History().empty());
            EXPECT_EQ(resources.CountdownSprite(0), "Go");
            EXPECT_EQ(resources.CountdownSprite(3), "3");
        }
    }
}

}  // namespace
}  // namespace rr
