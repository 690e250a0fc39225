/*
 * Checks the classic run's rules as plain functions, with no scene or clock behind them: the texts
 * for time and speed, on/off values, the control mode switch and the unlocking of levels. The
 * tables put ordinary values beside the edges, such as negative, non-finite and out-of-range
 * input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "classic_run/ClassicRunRules.hpp"

namespace rr::test {
namespace {

using Rules = ClassicRunRules;

// Fractions are cut off, so 59.5 s reads 0:59. Negative time and NaN both read 0:00; NaN fails
// every ordered comparison, so a test for less than zero alone would let it through.
TEST(ClassicRunRulesTest, ClockShowsWholeMinutesAndTwoDigitSeconds) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{210.0f, "3:30"}, {209.0f, "3:29"}, {60.0f, "1:00"}, {59.5f, "0:59"}, {9.0f, "0:09"},
                 {0.0f, "0:00"},   {600.0f, "10:00"}, {-1.0f, "0:00"}, {std::nanf(""), "0:00"}};
    for (const auto& c : cases) EXPECT_EQ(Rules::ClockText(c.seconds), c.text) << c.seconds;
}

TEST(ClassicRunRulesTest, SpeedIsTruncatedAndFollowedByKph) {
    EXPECT_EQ(Rules::SpeedText(87.9f), "87 KPH");
    EXPECT_EQ(Rules::SpeedText(0.4f), "0 KPH");
    EXPECT_EQ(Rules::SpeedText(120.0f), "120 KPH");
    // Converting an infinite float to an integer is undefined in C++, so it has to be caught
    // before the truncation.
    EXPECT_EQ(Rules::SpeedText(std::numeric_limits<float>::infinity()), "0 KPH");
}

TEST(ClassicRunRulesTest, OnlyExactlyOneCountsAsOn) {
    EXPECT_TRUE(Rules::IsOn(1.0f));
    EXPECT_FALSE(Rules::IsOn(0.5f));
    EXPECT_FALSE(Rules::IsOn(0.0f));
    EXPECT_FALSE(Rules::IsOn(0.999f));
}

TEST(ClassicRunRulesTest, ControlModeIconsAndSwitch) {
    const struct {
        int mode;
        bool hasIcons, buttonImage, steeringImage;
        // Modes 0 and 2 switch to each other, and the image shown is that of the mode a press
        // leads to. Modes 1 and 7 have neither icons nor a switch.
        int switched;  // -1: no switch
    } cases[] = {{0, true, false, true, 2}, {1, false, false, false, -1}, {2, true, true, false, 0}, {7, false, false, false, -1}};
    for (const auto& c : cases) {
        const auto icons = Rules::IconsFor(c.mode);
        ASSERT_EQ(icons.has_value(), c.hasIcons) << c.mode;
        if (icons) {
            EXPECT_EQ(icons->buttonImage, c.buttonImage) << c.mode;
            EXPECT_EQ(icons->steeringImage, c.steeringImage) << c.mode;
        }
        EXPECT_EQ(Rules::SwitchedMode(c.mode).value_or(-1), c.switched) << c.mode;
    }
}

TEST(ClassicRunRulesTest, CompletionUnlocksOnlyFromTheFurthestLevel) {
    const struct {
        // Level 3 of 5 unlocked is a replay and leaves 5. Finishing the last level, 15, gives 16,
        // one past the total, and there it stops. Level 5 with 4 unlocked changes nothing.
        int level, unlocked, total, after;
    } cases[] = {{1, 1, 15, 2}, {3, 5, 15, 5}, {15, 15, 15, 16}, {16, 16, 15, 16}, {5, 4, 15, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(Rules::UnlockedAfterCompletion(c.level, c.unlocked, c.total), c.after) << c.level << "/" << c.unlocked;
}

TEST(ClassicRunRulesTest, NextLevelMovesOnOnlyWhileUnlocked) {
    EXPECT_EQ(Rules::NextSelection(1, 2), 2);
    EXPECT_EQ(Rules::NextSelection(2, 2), 2);
    // One step on from the level played, not a jump to the furthest unlocked.
    EXPECT_EQ(Rules::NextSelection(3, 9), 4);
}

}  // namespace
}  // namespace rr::test
