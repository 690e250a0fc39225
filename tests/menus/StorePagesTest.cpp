// MORE GAMES on a desktop opens the developer's page on the web: the market:// link that a
// phone's store app opens goes nowhere there.
#include <gtest/gtest.h>

#include "ads/PageAddresses.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/MoreGamesPanel.hpp"
#include "platform/core/Application.hpp"

namespace rr {
namespace {

class StorePagesTest : public test::MenuFixture, public ::testing::WithParamInterface<bool> {
protected:
    ~StorePagesTest() override { Application::SetOnDesktop(false); }
};

TEST_P(StorePagesTest, MoreGamesOpensThePageThisDeviceCanOpen) {
    const bool desktop = GetParam();
    Application::SetOnDesktop(desktop);
    Application::ClearOpenedUrls();
    MoreGamesPanel* moreGames = world->FindComponent<MoreGamesPanel>(true);
    ASSERT_NE(moreGames, nullptr);
    moreGames->OpenLink();
    const PageAddresses pages = PageAddresses::Load();
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0], desktop ? pages.developerWebPage : pages.developerPage);
    EXPECT_EQ(Application::OpenedUrls()[0].rfind("market://", 0) == 0, !desktop);
}

INSTANTIATE_TEST_SUITE_P(Devices, StorePagesTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Desktop" : "Phone"); });

}  // namespace
}  // namespace rr
