// Esc as the desktop's settings wire it: it closes the panel on top first, and resumes the
// level only once the pause panel itself is on top.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "desktop/DesktopInput.hpp"
#include "level_run/LevelRunFixture.hpp"
#include "platform/core/Clock.hpp"

namespace rr {
namespace {

class DesktopEscapeTest : public test::LevelRunFixture {
protected:
    // The escape list comes from the shipped desktop.json, so these tests check the real order of
    // its entries. A file without "escapePresses" makes at() throw instead of letting the tests
    // run with an empty list.
    void SetUp() override {
        LevelRunFixture::SetUp();
        std::ifstream file(std::string(RAMPRUSH_SOURCE_ASSETS) + "/ui/desktop.json");
        input.escapePresses = nlohmann::json::parse(file).at("escapePresses").get<std::vector<std::string>>();
    }
    // One full tap: the key is released after a frame, so the next call counts as a new press, and
    // the half second lets the panels react before anything is checked.
    void Escape() {
        input.SetKey(world.get(), Key::Escape, true);
        Frame();
        input.SetKey(world.get(), Key::Escape, false);
        Seconds(0.5);
    }
    void Paused() {
        Run().Pause();
        Seconds(0.5);
    }
    DesktopInput input;
};

TEST_F(DesktopEscapeTest, EscClosesThePanelOverThePauseAndKeepsTheLevelPaused) {
    struct Case {
        const char* over;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {"SettingsPanel", [this] { ASSERT_TRUE(Click("PauseSettingsButton")); }},
        {"MoreGamesPanel/Panel", [this] { ASSERT_TRUE(Click("MoreGamesButton")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        StartDriving(0);
        Paused();
        c.open();
        // A failed ASSERT inside the case's lambda returns only from that lambda, so this check is
        // what stops the test when the panel did not open.
        ASSERT_TRUE(Find("GameplayCanvas/" + std::string(c.over))->ActiveInHierarchy());
        Escape();
        EXPECT_FALSE(Find("GameplayCanvas/" + std::string(c.over))->ActiveInHierarchy());
        EXPECT_TRUE(Shown("PausePanel"));
        // A time scale still at 0 shows that the first Esc did not also resume the level.
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        Escape();  // now the pause panel is on top
        EXPECT_FALSE(Shown("PausePanel"));
        EXPECT_EQ(Time::TimeScale(), 1.0f);
    }
}

TEST_F(DesktopEscapeTest, EscClosesTheNoVideoNoticeBeforeAnythingBeneathIt) {
    StartDriving(0);
    // Set before the click on SkipLevelButton, so that asking for the video brings up the notice.
    NoRewardedAd();
    Run().MissionFailed(MissionFailReason::TimeUp);
    Seconds(0.5);
    ASSERT_TRUE(Click("SkipLevelButton"));
    ASSERT_TRUE(Shown("RewardsNotAvailabalePanel"));
    Escape();
    EXPECT_FALSE(Shown("RewardsNotAvailabalePanel"));
    EXPECT_TRUE(Shown("MissionFailedPanel"));
}

}  // namespace
}  // namespace rr
