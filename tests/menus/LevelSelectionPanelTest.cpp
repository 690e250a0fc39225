/*
 * Checks the classic home's level list against the progress kept in the preference store. The base
 * fixture stores the unlocked and current level before the home is built; a test then shows the
 * list, which makes the buttons, and reads their state, the scroll position or the panels left
 * showing after a click. Derived fixtures change the two numbers first and then pass on to the
 * base hook, which does the storing.
 */
#include "menus/LevelSelectionPanel.hpp"

#include <gtest/gtest.h>

#include "menus/ClassicHomeFixture.hpp"
#include "menus/LevelButtonProperties.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace rr {
namespace {

using test::ClassicHomeFixture;

// The level list with 30 levels; `unlocked` and `current` are stored before the home starts.
class LevelSelectionPanelTest : public ClassicHomeFixture {
protected:
    // Copies the two fields into the store, so a derived fixture must set them before calling
    // this. Changing a field later does not reach the store.
    void BeforeBuild() override {
        PreferenceStore::SetInt(AllGameLevelsInfo::kUnlockedLevelsKey, unlocked);
        PreferenceStore::SetInt(AllGameLevelsInfo::kCurrentLevelKey, current);
    }
    // The list is made when it first shows.
    void ShowList() {
        Find("LevelSelectPanel")->SetActive(true);
        Frame();
    }
    // Returns a reference, so a missing button is turned into an exception that names the level
    // instead of a read through null.
    LevelButtonProperties& Button(int level) const {
        SceneObject* object = Find("LevelButton" + std::to_string(level));
        if (!object) throw std::runtime_error("no button for level " + std::to_string(level));
        return *object->GetComponent<LevelButtonProperties>();
    }
    float ScrollPosition() const { return Find("LevelScrollView")->GetComponent<ScrollRect>()->HorizontalNormalizedPosition(); }
    // Gathers every outlined level, not just the first. Comparing the result with a one-element
    // list therefore proves both that the right button is marked and that no other one is.
    std::vector<int> Outlined() const {
        std::vector<int> levels;
        for (int level = 1; level <= levelCount; ++level)
            if (Button(level).Outline->ActiveSelf()) levels.push_back(level);
        return levels;
    }

    // Counted from 1 and inclusive: with 3 stored, levels 1 to 3 are open and 4 is the first
    // locked one. The click tests below rely on that boundary.
    int unlocked = 3;
    int current = 2;
};

TEST_F(LevelSelectionPanelTest, OneButtonPerLevelNumberedFromOneLockedAboveTheUnlockedLevel) {
    ShowList();
    EXPECT_EQ(Find("LevelGenerationParent")->ChildCount(), static_cast<size_t>(levelCount));
    for (int level = 1; level <= levelCount; ++level) {
        const bool locked = level > unlocked;
        EXPECT_EQ(Button(level).LevelNumber->text, std::to_string(level));
        EXPECT_EQ(Button(level).IsLocked, locked) << level;
        EXPECT_EQ(Button(level).LockLevelBG->ActiveSelf(), locked) << level;
    }
    // The braces make a list holding the one value `current`, not a list of that length.
    EXPECT_EQ(Outlined(), std::vector<int>{current});
    // A single row, left to right.
    EXPECT_LT(Find("LevelButton1")->GetComponent<RectTransform>()->anchoredPosition.x,
              Find("LevelButton2")->GetComponent<RectTransform>()->anchoredPosition.x);
}

TEST_F(LevelSelectionPanelTest, RebuildingKeepsOneButtonPerLevelAndFollowsProgress) {
    ShowList();
    // Only the store changes here, so the new lock states must come from UpdateLevelPanel reading
    // it again.
    PreferenceStore::SetInt(AllGameLevelsInfo::kUnlockedLevelsKey, 5);
    // Both rebuilds run before the next frame, so buttons left over from the first would push the
    // child count above the level count.
    Call("LevelSelectionPanel.UpdateLevelPanel");
    Call("LevelSelectionPanel.UpdateLevelPanel");
    Frame();
    EXPECT_EQ(Find("LevelGenerationParent")->ChildCount(), static_cast<size_t>(levelCount));
    EXPECT_FALSE(Button(5).IsLocked);
    EXPECT_TRUE(Button(6).IsLocked);
}

class LevelSelectionHighlightTest : public LevelSelectionPanelTest {
protected:
    // Puts the current level above the unlocked one, so the highlight and the lock meet on the
    // same button.
    void BeforeBuild() override {
        unlocked = 2;
        current = 7;
        LevelSelectionPanelTest::BeforeBuild();
    }
};

TEST_F(LevelSelectionHighlightTest, TheHighlightMarksTheStoredLevelEvenWhenLocked) {
    ShowList();
    EXPECT_EQ(Outlined(), std::vector<int>{7});
    EXPECT_TRUE(Button(7).IsLocked);
}

// From level 3 on the list opens at current ÷ total × 0.7; levels 1 and 2 leave it at the start.
class LevelSelectionScrollTest : public LevelSelectionPanelTest, public ::testing::WithParamInterface<std::pair<int, float>> {
protected:
    // Every level is open here, so the scroll position depends on the current level alone.
    void BeforeBuild() override {
        current = GetParam().first;
        unlocked = 30;
        LevelSelectionPanelTest::BeforeBuild();
    }
};

TEST_P(LevelSelectionScrollTest, TheListOpensWithTheCurrentLevelInView) {
    ShowList();
    EXPECT_NEAR(ScrollPosition(), GetParam().second, 1e-4f) << "level " << GetParam().first << " of 30";
}

// Level 15 gives 15 / 30 × 0.7 = 0.35 and level 30 gives 0.7. Level 2 would come to about 0.047 by
// the same sum, so its expected 0 pins the exception for the first levels.
INSTANTIATE_TEST_SUITE_P(Levels, LevelSelectionScrollTest,
                         ::testing::Values(std::pair{1, 0.0f}, std::pair{2, 0.0f}, std::pair{15, 0.35f},
                                           std::pair{30, 0.7f}));

TEST_F(LevelSelectionPanelTest, PickingAnUnlockedLevelStoresItAndOpensTheGarage) {
    ShowList();
    // Clears the remembered sound, so the one checked below can only come from this click.
    ForgetSound();
    Click("LevelButton3");
    EXPECT_EQ(Levels().PP_CurrentLevelNumber(), 3);
    EXPECT_FALSE(Shown("LevelSelectPanel"));
    EXPECT_TRUE(Shown("GarageCarSelectionPanel"));
    EXPECT_EQ(GameManager::Instance->CurrentPanel.Get(), Find("GarageCarSelectionPanel"));
    EXPECT_EQ(GameManager::Instance->PreviousPanel.Get(), Find("LevelSelectPanel"));
    EXPECT_EQ(LastSound(), AudioClipsType::ButtonPress);
    EXPECT_TRUE(Log::Contains("CL 3"));
}

TEST_F(LevelSelectionPanelTest, ALockedButtonIgnoresTheClick) {
    ShowList();
    ForgetSound();
    Click("LevelButton4");
    EXPECT_EQ(Levels().PP_CurrentLevelNumber(), current);
    EXPECT_TRUE(Shown("LevelSelectPanel"));
    EXPECT_FALSE(Shown("GarageCarSelectionPanel"));
    EXPECT_EQ(LastSound(), std::nullopt);
}

TEST_F(LevelSelectionPanelTest, SelectedLevelRefusesALevelThatIsNotOpen) {
    struct Case {
        int level;
        int stored;
    };
    // The cases share one store and run in order, so each `stored` is what the earlier ones left:
    // 3 is taken, 4 is refused and leaves 3, 1 is taken, then 0 and -2 both leave 1. No button is
    // involved, so the refusal has to come from the panel itself.
    for (const Case c : {Case{unlocked, unlocked}, Case{unlocked + 1, unlocked}, Case{1, 1}, Case{0, 1}, Case{-2, 1}}) {
        LevelSelectionPanel::instance->SelectedLevel(c.level);
        EXPECT_EQ(Levels().PP_CurrentLevelNumber(), c.stored) << "level " << c.level;
    }
}

}  // namespace
}  // namespace rr
