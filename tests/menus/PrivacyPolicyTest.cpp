/*
 * Checks the privacy notice in its two roles: a gate on the first start and a page opened later
 * from the settings. The stored "privacyPolicy" number decides whether it stands in front at boot;
 * the menu fixture stores 1 unless its flag is cleared, as FirstStartTest does. Accepting
 * therefore ends in two ways: on the first start it opens the main menu, and later it steps back
 * one panel in the history.
 */
#include "loading/BuildIndex.hpp"
#include "menus/PrivacyPolicy.hpp"

#include <gtest/gtest.h>

#include "ads/PageAddresses.hpp"
#include "loading/LoadingManager.hpp"
#include "menus/MenuFixture.hpp"
#include "platform/core/Application.hpp"

namespace rr {
namespace {

using test::MenuFixture;

class FirstStartTest : public MenuFixture {
protected:
    // The flag is read before the boot, so it has to be cleared in the constructor; a test body
    // would come too late.
    FirstStartTest() { privacyAccepted = false; }
};

TEST_F(FirstStartTest, TheNoticeStandsInFrontOfTheMenuUntilAccepted) {
    EXPECT_TRUE(Shown("PrivacyPolicyPanel"));
    for (const char* hidden : {"MainMenuPanel", "StoreButton", "MoreGamesButton", "BackButton", "TopBarPanel"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    // Two seconds without a press show that the notice does not go away by itself.
    Seconds(2);
    EXPECT_TRUE(Shown("PrivacyPolicyPanel"));

    ASSERT_TRUE(Click("AcceptButton"));
    EXPECT_EQ(PreferenceStore::GetInt("privacyPolicy", -1), 1);
    EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
    for (const char* shown : {"MainMenuPanel", "StoreButton", "MoreGamesButton", "BackButton", "TopBarPanel"})
        EXPECT_TRUE(Shown(shown)) << shown;
    // The main menu is the bottom of the history: back from here asks to quit.
    EXPECT_EQ(History().CurrentPanel(), &MainPanel());
    EXPECT_TRUE(QuitIconShown());
}

TEST_F(FirstStartTest, AnAcceptanceIsKeptForLaterStarts) {
    ASSERT_TRUE(Click("AcceptButton"));
    // The fixture never stores the acceptance here, so the second start can only know of it from
    // the click.
    Boot();
    EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
    EXPECT_TRUE(Shown("MainMenuPanel"));
}

TEST_F(FirstStartTest, AnyStoredValueButZeroCountsAsAccepted) {
    // The -1 matters: it shows that the check is for a value other than zero, not for one above
    // zero.
    for (const int stored : {2, -1}) {
        PreferenceStore::SetInt("privacyPolicy", stored);
        Boot();
        EXPECT_FALSE(Shown("PrivacyPolicyPanel")) << stored;
        EXPECT_TRUE(Shown("MainMenuPanel")) << stored;
    }
}

class PrivacyPolicyTest : public MenuFixture {};

TEST_F(PrivacyPolicyTest, AcceptingAgainStepsBackToWhereTheNoticeWasOpened) {
    // Going through the settings puts their panel below the notice in the history, and that is
    // where accepting must lead back.
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_TRUE(Click("PrivacyButton"));
    EXPECT_TRUE(Shown("PrivacyPolicyPanel"));
    EXPECT_TRUE(BackIconShown());
    ASSERT_TRUE(Click("AcceptButton"));
    EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
}

TEST_F(PrivacyPolicyTest, TheKeptPanelIsLookedUpAgainOnceItsSceneHasGone) {
    ASSERT_NE(PrivacyPolicy::Instance(), nullptr);
    EXPECT_EQ(PrivacyPolicy::Instance()->Panel.Get(), Find("PrivacyPolicyPanel"));
    LoadingManager::Instance->LoadScene(BuildIndex::kMainMenu, false, false, false);
    // The old scene must be seen to go first; otherwise the last check could compare the old panel
    // with itself.
    ASSERT_GE(FramesUntil([&] { return !IsLoaded(BuildIndex::kMainMenu); }), 0);
    ASSERT_GE(FramesUntil([&] { return AtMainMenu(); }), 0);
    ASSERT_NE(PrivacyPolicy::Instance(), nullptr);
    EXPECT_EQ(PrivacyPolicy::Instance()->Panel.Get(), Find("PrivacyPolicyPanel"));
}

TEST_F(PrivacyPolicyTest, ReadMoreOpensThePolicyPage) {
    // Empties the list of opened pages, so the count of one below stands for this click alone.
    Application::ClearOpenedUrls();
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_TRUE(Click("PrivacyButton"));
    ASSERT_TRUE(Click("ReadMoreButton"));
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0], PageAddresses::Load().privacyPolicy);
    EXPECT_TRUE(Shown("PrivacyPolicyPanel"));
}

}  // namespace
}  // namespace rr
