/*
 * Scrolls content inside a 400x200 viewport, by normalized position and by drag, and checks where
 * the content lands and what the listeners hear. A position is the scrolled share of the hidden
 * length, content size minus viewport size, so the tests resize the content to choose how much is
 * hidden on each axis. Setters and drags meet in the same limits and notify only when the content
 * really moves.
 */
#include "platform/ui/ScrollRect.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.hpp"
#include "UiFixture.hpp"

namespace rr {
namespace {

// A 400x200 level list; the content hangs from the viewport's top-left corner.
class ScrollRectTest : public test::UiTest {
protected:
    ScrollRectTest() {
        scroll.viewport = &viewport;
        scroll.content = &content;
        auto& t = *content.GetComponent<RectTransform>();
        // Pinned by its top-left corner, the content grows right and down when SetContentSize
        // changes it, so the starting view stays at the left and top.
        t.anchorMin = t.anchorMax = t.pivot = {0, 1};
        t.anchoredPosition = {0, 0};
        scroll.AddListener([this](glm::vec2 p) { heard.push_back(p); });
    }

    void SetContentSize(glm::vec2 size) { content.GetComponent<RectTransform>()->sizeDelta = size; }
    // Works because the content sits under the canvas; otherwise the optional would be empty.
    Rect ContentRect() const { return *UiLayout::CanvasRect(content, Input::ScreenSize()); }

    // The order of these members matters: each initialiser uses objects made by the ones above it.
    SceneObject& view = Box(canvasObject, "Levels", {100, 100, 400, 200});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    SceneObject& viewport = Box(view, "Viewport", {0, 0, 400, 200});
    SceneObject& content = Box(viewport, "Content", {0, 0, 1000, 200});
    std::vector<glm::vec2> heard;
};

class ScrollWideContent : public ScrollRectTest, public ::testing::WithParamInterface<float> {};

TEST_P(ScrollWideContent, HorizontalPositionRoundTripsAndPlacesTheContent) {
    const float value = GetParam();
    scroll.SetHorizontalNormalizedPosition(value);
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), value, 1e-5f);
    // 0 shows the left edge, 1 the right edge: 600 units are hidden.
    EXPECT_NEAR(ContentRect().x, 100 - value * 600, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Positions, ScrollWideContent, ::testing::Values(0.0f, 0.25f, 0.5f, 1.0f));

TEST_F(ScrollRectTest, PositionsOutsideZeroToOneAreClamped) {
    scroll.SetHorizontalNormalizedPosition(1.7f);
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 1.0f);
    scroll.SetHorizontalNormalizedPosition(-3.0f);
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ContentNoWiderThanTheViewportStaysAtZero) {
    // One width below the viewport's and one equal to it. Nothing is hidden in either, so the
    // position stays 0 instead of dividing by a zero length.
    for (const float width : {300.0f, 400.0f}) {
        SetContentSize({width, 200});
        scroll.SetHorizontalNormalizedPosition(0.7f);
        EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0.0f);
        EXPECT_FLOAT_EQ(ContentRect().x, 100);
        EXPECT_FALSE(scroll.Drag({-50, 0}));
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(ScrollRectTest, VerticalOneShowsTheTopAndZeroTheBottom) {
    // 500 high in a viewport of 200 leaves 300 hidden. Halfway, the content's bottom lies 150
    // below the viewport's bottom at 100.
    SetContentSize({400, 500});
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);  // hung from the top
    scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(ContentRect().y, 100);  // bottom edges meet
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(ContentRect().y, 100 - 150, 1e-3f);
}

TEST_F(ScrollRectTest, DraggingStopsAtTheEdgesAndOnlyAlongScrollingAxes) {
    SetContentSize({1000, 500});
    EXPECT_TRUE(scroll.Drag({-250, 0}));  // finger moves left: the content follows
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 250.0f / 600.0f, 1e-5f);
    scroll.Drag({-10000, 0});
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 1.0f);
    scroll.Drag({10000, 0});
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0.0f);
    // Drag returns whether the content moved, not whether the drag was understood.
    EXPECT_FALSE(scroll.Drag({10, 0}));  // already at the left edge

    // 300 units are hidden vertically, so only this switch can stop the drag below.
    scroll.vertical = false;
    EXPECT_FALSE(scroll.Drag({0, 100}));
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);
    // Only the three drags that moved the content were announced; the one at the edge and the one
    // along the switched-off axis were not.
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(ScrollRectTest, ListenersHearEachMoveWithBothPositions) {
    SetContentSize({1000, 500});
    scroll.SetHorizontalNormalizedPosition(0.5f);
    scroll.SetHorizontalNormalizedPosition(0.5f);  // no move, nothing heard
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].x, 0.5f, 1e-5f);
    // The y value is sent along although only x changed; the content still shows its top.
    EXPECT_FLOAT_EQ(heard[0].y, 1.0f);
}

TEST_F(ScrollRectTest, WithoutContentSettingIsAnErrorAndReadingIsZero) {
    // Clears the link to the content. The setter then logs an error under the object's path, while
    // reading and dragging stay quiet.
    scroll.content.Reset();
    scroll.SetHorizontalNormalizedPosition(0.5f);
    EXPECT_TRUE(Log::Contains("ScrollRect on Canvas/Levels: needs a content object"));
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0.0f);
    EXPECT_FALSE(scroll.Drag({-10, 0}));
}

}  // namespace
}  // namespace rr
