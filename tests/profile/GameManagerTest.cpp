/*
 * Checks the player's saved balance and flags, and the top bar label that shows the balance.
 * GameManager reads and writes through PreferenceStore, so the tests can change a value on either
 * side and look at it from the other. SetCash() refreshes a visible label at once, while a direct
 * write to the store is picked up on the next frame. A few flags live in the manager's memory and
 * are lost on a restart.
 */
#include "profile/GameManager.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/store/PreferenceStore.hpp"
#include "profile/S_AllLevels.hpp"
#include "support/GameFixture.hpp"

namespace rr {
namespace {

using test::GameFixture;

class GameManagerTest : public GameFixture {
protected:
    // Looked up on every call, so that tests which call Boot() go on with the manager in place
    // after the restart.
    GameManager& Manager() { return *GameManager::Instance; }

    // The privacy notice accepted, so that the menu's top bar is in view.
    void BeforeBoot() override { PreferenceStore::SetInt("privacyPolicy", 1); }

    // The menu scene's own top bar, which it links to the GameManager as it comes in.
    SceneObject& AddTopBar() { return *Find("TopBarPanel"); }
};

TEST_F(GameManagerTest, AFreshInstallReadsEveryDefault) {
    struct Case {
        const char* what;
        std::function<int()> read;
        int expected;
    };
    const S_AllLevels& levels = *S_AllLevels::Instance();
    const std::vector<Case> cases = {
        {"Cash", [&] { return Manager().Cash(); }, 2500},
        {"ShowTutorial", [&] { return Manager().ShowTutorial(); }, 1},
        {"GameRated", [&] { return int(Manager().GameRated()); }, 0},
        {"CheckMoreCarsTutorial", [&] { return int(Manager().CheckMoreCarsTutorial()); }, 0},
        {"PP_CurrentLevelNumber", [&] { return levels.PP_CurrentLevelNumber(); }, 0},
        {"PP_UnlockedLevels", [&] { return levels.PP_UnlockedLevels(); }, 1},
        {"TotalStarsEarned(0)", [&] { return levels.TotalStarsEarned(0); }, 0},
        {"TotalStarsEarned(12)", [&] { return levels.TotalStarsEarned(12); }, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
    // These three are plain members, not stored values, and start out false.
    EXPECT_FALSE(Manager().TryNewCar || Manager().CheckMoresCars || Manager().CameFromGamePlay);
}

TEST_F(GameManagerTest, StoredValuesAreTakenAsTheyAre) {
    struct Case {
        const char* key;
        int stored;
        std::function<int()> read;
        int expected;
    };
    // The two bool flags are true for a stored 1 and false for a stored 2, so they test for
    // exactly one and not for non-zero. ShowTutorial and cash come back as raw integers, and a
    // negative balance is not raised to zero.
    const std::vector<Case> cases = {
        {"RateUs", 1, [&] { return int(Manager().GameRated()); }, 1},
        {"RateUs", 2, [&] { return int(Manager().GameRated()); }, 0},
        {"CheckMoreCarsTutorialFinger", 1, [&] { return int(Manager().CheckMoreCarsTutorial()); }, 1},
        {"CheckMoreCarsTutorialFinger", 2, [&] { return int(Manager().CheckMoreCarsTutorial()); }, 0},
        {"ShowTutorial", 0, [&] { return Manager().ShowTutorial(); }, 0},
        {"cash", -40, [&] { return Manager().Cash(); }, -40},
    };
    for (const Case& c : cases) {
        PreferenceStore::SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " = " << c.stored;
    }
}

TEST_F(GameManagerTest, FlagsAreStoredAsOneOrZeroAndSurviveARestart) {
    Manager().SetGameRated(true);
    Manager().SetCheckMoreCarsTutorial(true);
    Manager().SetShowTutorial(0);
    Manager().TryNewCar = true;
    // Starts the game again over the same store, so what is read below was either saved or is a
    // default.
    Boot();
    EXPECT_EQ(PreferenceStore::GetInt("RateUs", -1), 1);
    EXPECT_EQ(PreferenceStore::GetInt("CheckMoreCarsTutorialFinger", -1), 1);
    EXPECT_TRUE(Manager().GameRated());
    EXPECT_EQ(Manager().ShowTutorial(), 0);
    EXPECT_FALSE(Manager().TryNewCar);  // in memory only
    Manager().SetGameRated(false);
    // The fallback of -1 tells a stored 0 from a key that is absent.
    EXPECT_EQ(PreferenceStore::GetInt("RateUs", -1), 0);
}

TEST_F(GameManagerTest, TheCashLabelShowsTheBalanceFromTheStart) {
    AddTopBar();
    EXPECT_EQ(Text("cashButtonText"), "2,500");
}

TEST_F(GameManagerTest, TheCashLabelFollowsAnyChangeWithinOneFrame) {
    AddTopBar();
    PreferenceStore::SetInt("cash", 1234567);  // as any other part of the game might
    Frame();
    EXPECT_EQ(Text("cashButtonText"), "1,234,567");
    // No frame runs between this call and the check, so SetCash() has to update the label itself.
    Manager().SetCash(-300);
    EXPECT_EQ(Text("cashButtonText"), "-300");
}

TEST_F(GameManagerTest, AHiddenTopBarCatchesUpWhenItShowsAgain) {
    SceneObject& bar = AddTopBar();
    bar.SetActive(false);
    Manager().SetCash(100);
    PreferenceStore::SetInt("cash", 4200);
    Frame();
    // Neither SetCash() nor the frame touches the label while the bar is hidden, so it still shows
    // the starting balance, although Cash() already reads 4200.
    EXPECT_EQ(Text("cashButtonText"), "2,500");
    EXPECT_EQ(Manager().Cash(), 4200);
    bar.SetActive(true);
    Frame();
    EXPECT_EQ(Text("cashButtonText"), "4,200");
}

TEST_F(GameManagerTest, TheBalanceStillWorksAfterTheTopBarHasGone) {
    SceneObject& bar = AddTopBar();
    world->Destroy(bar);
    Frame();
    Manager().SetCash(75);
    Frame();
    EXPECT_EQ(Manager().Cash(), 75);
    // The manager's handle to the destroyed bar reads as null, which lets SetCash() above go
    // without a label.
    EXPECT_EQ(Manager().TopBarPanel.Get(), nullptr);
}

}  // namespace
}  // namespace rr
