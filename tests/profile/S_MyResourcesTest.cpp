#include "profile/S_MyResources.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Log.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

class S_MyResourcesTest : public ::testing::Test {
protected:
    S_MyResourcesTest() {
        Log::Clear();
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        Assets::ClearCache();
        S_MyResources::ResetInstance();
    }
    ~S_MyResourcesTest() override {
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
    const int last = static_cast<int>(resources.CarButtonSprite.size());
    EXPECT_EQ(resources.CarButtonSpriteOf(last), resources.CarButtonSprite.back());
    for (int none : {0, last + 1}) EXPECT_EQ(resources.CarButtonSpriteOf(none), "") << none;
    for (int none : {-1, 4}) EXPECT_EQ(resources.CountdownSprite(none), "") << none;
}

TEST_F(S_MyResourcesTest, ACountdownWithoutFourSpritesIsNamedAndTheDefaultsStandIn) {
    test::TempFolder folder;
    folder.Write("resources/S_MyResources.json",
                 R"({"type": "S_MyResources", "CountdownSprites": ["Go", "1", "2"], "rateUsPanel": "Other"})");
    AssetPaths::SetRoot(folder.Path().string());
    const S_MyResources& resources = *S_MyResources::Instance();
    EXPECT_TRUE(Log::Contains("S_MyResources.json"));
    EXPECT_TRUE(Log::Contains("CountdownSprites"));
    EXPECT_TRUE(resources.CountdownSprites.empty());
    EXPECT_EQ(resources.rateUsPanel, "RateUsPanel");
}

}  // namespace
}  // namespace rr
