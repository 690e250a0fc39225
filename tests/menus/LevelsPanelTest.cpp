/*
 * Checks how the menu's level list is laid out, styled and rebuilt from the stored progress, and
 * that pressing an open level leads to the garage. Buttons are found by object name and numbered
 * from 1, while the profile counts levels from 0, so level 4 on the screen is index 3 in the
 * profile. A test that changes the progress rebuilds the list before it looks at the buttons. The
 * last test needs no menu and tries the edge helpers on a bare rectangle.
 */
#include "menus/LevelsPanel.hpp"

#include <gtest/gtest.h>

#include "menus/GaragePanel.hpp"
#include "menus/LevelButton.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/RectTransformExtensions.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "profile/S_AllLevels.hpp"

namespace rr {
namespace {

using test::MenuFixture;

class LevelsPanelTest : public MenuFixture {
protected:
    LevelsPanel& List() { return *LevelsPanel::Instance; }
    const S_AllLevels& Levels() { return *S_AllLevels::Instance(); }
    // The button of the level shown as `shown` (counted from 1).
    SceneObject& ButtonObject(int shown) {
        SceneObject* object = Find("LevelButton" + std::to_string(shown));
        EXPECT_NE(object, nullptr) << "no button for level " << shown;
        return *object;
    }
    RectTransform& Rect(int shown) { return *ButtonObject(shown).GetComponent<RectTransform>(); }
    Button& ButtonOf(int shown) { return *ButtonObject(shown).GetComponent<Button>(); }
    std::string Sprite(int shown) { return ButtonObject(shown).GetComponent<Image>()->sprite; }
    glm::vec4 NumberColor(int shown) { return ButtonObject(shown).GetComponent<LevelButton>()->levelNumberText->color; }
    // Counts the active stars without regard to which ones they are, so the order in which they
    // light is not checked.
    int StarsLit(int shown) {
        int lit = 0;
        for (const auto& star : ButtonObject(shown).GetComponent<LevelButton>()->Stars) lit += star->ActiveSelf() ? 1 : 0;
        return lit;
    }
    // Until that frame has ended, old and new buttons hang under the same parent with the same
    // names. A child count would be too high and a lookup by name could find an old button.
    void Rebuild() {
        List().UpdatePanel();
        Frame();  // the old buttons go at the end of the frame
    }
};

TEST_F(LevelsPanelTest, TwoRowsColumnByColumn) {
    const int total = Levels().TotalLevels();
    // Ten levels fill five columns, enough for the column sum below to be tried beyond the first
    // pair.
    ASSERT_GE(total, 10);
    EXPECT_EQ(Find("content")->ChildCount(), static_cast<size_t>(total));
    for (int shown = 1; shown <= total; ++shown) {
        // The integer division puts levels in pairs: 1 and 2 give column 0, 3 and 4 give column 1,
        // and 5 starts column 2.
        const float column = LevelsPanel::kColumnWidth * static_cast<float>((shown - 1) / 2);
        EXPECT_FLOAT_EQ(Rect(shown).OffsetMin().x, column) << "level " << shown;
        // Both horizontal offsets carry the same value, so a button is shifted to its column and
        // not stretched.
        EXPECT_FLOAT_EQ(Rect(shown).OffsetMax().x, column) << "level " << shown;
        // Odd numbers come from the upper-row template, even ones from the lower-row one.
        const float row = shown % 2 == 1 ? 0.5f : 0.0f;
        EXPECT_FLOAT_EQ(Rect(shown).anchorMin.y, row) << "level " << shown;
        EXPECT_EQ(ButtonObject(shown).GetComponent<LevelButton>()->levelNumberText->text, std::to_string(shown));
    }
}

TEST_F(LevelsPanelTest, AFreshProfileHasOnlyTheFirstLevelOpenInTheNewStyle) {
    EXPECT_TRUE(ButtonOf(1).interactable);
    EXPECT_EQ(Sprite(1), List().NewLevelSprite);
    EXPECT_EQ(NumberColor(1), List().levelButtonNewColor);
    EXPECT_EQ(StarsLit(1), 0);
    for (int shown = 2; shown <= Levels().TotalLevels(); ++shown) {
        EXPECT_FALSE(ButtonOf(shown).interactable) << "level " << shown;
        // A locked button has no listener at all, so it is more than greyed out: there is nothing
        // for a press to run.
        EXPECT_EQ(ButtonOf(shown).ListenerCount(), 0u) << "level " << shown;
        EXPECT_EQ(Sprite(shown), "LevelLocked") << "level " << shown;
    }
}

TEST_F(LevelsPanelTest, StarsAndStylesFollowTheProgress) {
    Levels().SetPP_UnlockedLevels(3);
    // The first argument counts from 0: these calls give level 1 three stars, level 2 one star and
    // level 6 two stars.
    Levels().SetTotalStars(0, 3);
    Levels().SetTotalStars(1, 1);
    Levels().SetTotalStars(5, 2);  // stars on a locked level show, its style does not
    Rebuild();
    struct Case {
        int shown;
        bool open;
        int stars;
        std::string sprite;
    };
    // With three levels unlocked, 1 and 2 have stars and look cleared, while 3 has none and looks
    // new. Level 4 is the first locked one, and level 6 keeps the locked sprite in spite of its
    // stars.
    const std::vector<Case> cases = {
        {1, true, 3, List().ClearedLevelSprite},
        {2, true, 1, List().ClearedLevelSprite},
        {3, true, 0, List().NewLevelSprite},
        {4, false, 0, "LevelLocked"},
        {6, false, 2, "LevelLocked"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonOf(c.shown).interactable, c.open) << "level " << c.shown;
        EXPECT_EQ(StarsLit(c.shown), c.stars) << "level " << c.shown;
        EXPECT_EQ(Sprite(c.shown), c.sprite) << "level " << c.shown;
    }
    EXPECT_EQ(NumberColor(2), List().levelButtonClearedColor);
    EXPECT_EQ(NumberColor(3), List().levelButtonNewColor);
}

TEST_F(LevelsPanelTest, ARebuildReplacesTheButtons) {
    Rebuild();
    Rebuild();
    EXPECT_EQ(Find("content")->ChildCount(), static_cast<size_t>(Levels().TotalLevels()));
    // One listener after the first build and two rebuilds shows that they do not pile up; a second
    // one would run the choice twice for one press.
    EXPECT_EQ(ButtonOf(1).ListenerCount(), 1u);
}

TEST_F(LevelsPanelTest, PickingAnOpenLevelSelectsItAndOpensTheGarage) {
    // Opens levels 1 to 4, so the test can press the last open level and then the first locked
    // one.
    Levels().SetPP_UnlockedLevels(4);
    Rebuild();
    ASSERT_TRUE(Click("LevelsButton"));
    ASSERT_TRUE(Click("LevelButton4"));
    // Level 4 on the screen is stored as index 3.
    EXPECT_EQ(Levels().PP_CurrentLevelNumber(), 3);
    EXPECT_TRUE(Shown("GaragePanel"));
    // A locked level does not take the press.
    EXPECT_FALSE(Click("LevelButton5"));
    EXPECT_EQ(Levels().PP_CurrentLevelNumber(), 3);
}

TEST_F(LevelsPanelTest, AMissingButtonTemplateGetsOneErrorLineAndAnEmptyList) {
    // With the templates gone no button can be made. The log is cleared after that, so only what
    // the rebuild writes is counted.
    TemplateLibrary::Clear();
    Log::Clear();
    Rebuild();
    // The old buttons go even though nothing replaces them.
    EXPECT_EQ(Find("content")->ChildCount(), 0u);
    int lines = 0;
    // Counting the error lines shows that the failure is reported once for the whole rebuild and
    // not once per level.
    for (const LogLine& line : Log::History()) lines += line.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Log::Contains("\"LevelButton\""));
}

TEST(RectTransformExtensionsTest, EachEdgeMovesAloneAndTheHeightStays) {
    RectTransform rect;
    rect.anchorMin = {0.0f, 0.5f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.SetOffsetMin({0.0f, 12.0f});
    rect.SetOffsetMax({0.0f, -12.0f});
    // Only the x of the lower-left offset changes, from 0 to 426; its y stays 12 and the other
    // corner is untouched.
    RectTransformExtensions::SetLeft(rect, 426.0f);
    EXPECT_EQ(rect.OffsetMin(), glm::vec2(426.0f, 12.0f));
    EXPECT_EQ(rect.OffsetMax(), glm::vec2(0.0f, -12.0f));
    // The right edge is measured inwards, so the sign flips: -426 is kept as an offset of +426.
    // With the left edge also at 426 the rectangle has moved sideways and kept its width.
    RectTransformExtensions::SetRight(rect, -426.0f);
    EXPECT_EQ(rect.OffsetMax(), glm::vec2(426.0f, -12.0f));
    EXPECT_EQ(rect.OffsetMin(), glm::vec2(426.0f, 12.0f));
}

}  // namespace
}  // namespace rr
