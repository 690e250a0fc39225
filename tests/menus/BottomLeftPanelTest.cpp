/*
 * Checks how BottomLeftPanel shows, hides, raises and lowers its two corner buttons, and what it
 * does with the third object beside them. SetUp builds a small object tree by hand in a bare World
 * and wires the panel's pointers itself, so no menu scene or frame is needed. The tests then call
 * the panel directly and read active flags, positions and fired triggers.
 */
#include "menus/BottomLeftPanel.hpp"

#include <gtest/gtest.h>

#include "platform/animation/Animator.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"

namespace rr {
namespace {

class BottomLeftPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Operations::Clear();
        Scene& scene = world.CreateScene("corner");
        SceneObject& root = scene.CreateObject("BottomLeftPanel");
        animator = &root.AddComponent<Animator>();
        auto make = [&](const char* name, glm::vec2 at) {
            SceneObject& o = root.CreateChild(name);
            o.AddComponent<RectTransform>().anchoredPosition = at;
            return &o;
        };
        // The two buttons share the height 45 but differ in x, and the third object sits at 70, so
        // a move that changed x or took the wrong object would show.
        store = make("StoreButton", {90.0f, 45.0f});
        moreGames = make("MoreGamesButton", {260.0f, 45.0f});
        attention = make("AnimatedObject", {370.0f, 70.0f});
        panel = &root.AddComponent<BottomLeftPanel>();
        panel->StoreButton = store;
        panel->MoreGamesButton = moreGames;
        panel->AnimatedObject = attention;
        panel->animator = animator;
    }
    static glm::vec2 At(const SceneObject* o) { return o->GetComponent<RectTransform>()->anchoredPosition; }

    World world;
    BottomLeftPanel* panel = nullptr;
    Animator* animator = nullptr;
    SceneObject *store = nullptr, *moreGames = nullptr, *attention = nullptr;
};

TEST_F(BottomLeftPanelTest, ShowingBringsBothButtonsAndTheAnimationTriggerButNotTheAttentionObject) {
    store->SetActive(false);
    moreGames->SetActive(false);
    // Starts hidden, so the check below can tell that showing the panel leaves it alone.
    attention->SetActive(false);
    panel->ShowBottomLeftPanel(true);
    EXPECT_TRUE(store->ActiveSelf());
    EXPECT_TRUE(moreGames->ActiveSelf());
    EXPECT_FALSE(attention->ActiveSelf());
    EXPECT_EQ(animator->TakeFiredTriggers(), std::vector<std::string>{"PlayAnimation"});
}

TEST_F(BottomLeftPanelTest, HidingTakesTheAttentionObjectToo) {
    panel->ShowBottomLeftPanel(false);
    EXPECT_FALSE(store->ActiveSelf());
    EXPECT_FALSE(moreGames->ActiveSelf());
    EXPECT_FALSE(attention->ActiveSelf());
    EXPECT_TRUE(animator->TakeFiredTriggers().empty());
}

TEST_F(BottomLeftPanelTest, RaisingAndLoweringMovesOnlyTheHeightOfBothButtons) {
    panel->MoveUpBottomLeftPanel(true);
    // Only y changes: 45 becomes 160, while x stays 90.
    EXPECT_EQ(At(store), glm::vec2(90.0f, 160.0f));
    EXPECT_EQ(At(moreGames), glm::vec2(260.0f, 160.0f));
    EXPECT_EQ(At(attention), glm::vec2(370.0f, 70.0f));
    panel->MoveUpBottomLeftPanel(false);
    EXPECT_EQ(At(store), glm::vec2(90.0f, 45.0f));
    EXPECT_EQ(At(moreGames), glm::vec2(260.0f, 45.0f));
}

}  // namespace
}  // namespace rr
