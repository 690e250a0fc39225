/*
 * Checks how anchors, pivot, position and size become a rect, first for one RectTransform inside a
 * given parent, then for nested objects through UiLayout, and last through the canvas scale to
 * screen pixels. Canvas units run upwards from the bottom left while screen pixels run down from
 * the top, so the same widget has a different y in each. The plain Rect containment rule that goes
 * with them is tested at the end without a scene.
 */
#include "platform/ui/RectTransform.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiLayout.hpp"
#include "UiFixture.hpp"

namespace rr {
namespace {

using test::UiTest;

// Compares with a tolerance, since the rects come out of float products and divisions by the
// scale.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.w, expected.w, 1e-3f);
    EXPECT_NEAR(actual.h, expected.h, 1e-3f);
}

// The cases fill these fields by position, so their order here must match the tables below.
struct LayoutCase {
    // Becomes the test's name suffix, which GoogleTest wants unique within the suite and made of
    // letters, digits and underscores.
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Size is the anchor span times the parent's size plus sizeDelta. The pivot point is that same
    // fraction of the anchor area, shifted by anchoredPosition. For StretchOffCentrePivot the size
    // is 200 - 20 by 100 - 10, the pivot point {10 + 4, 120 - 2}, and the lower corner {14, 118 -
    // 90} = {14, 28}.
    Rect expected;
};

class RectLayoutCases : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// The parent does not start at the origin, so a rect that forgets its parent's corner shows.
const Rect kParent{10.0f, 20.0f, 200.0f, 100.0f};

TEST_P(RectLayoutCases, ComputesTheRectInsideItsParent) {
    const LayoutCase& c = GetParam();
    auto& t = canvasObject.CreateChild("Box").AddComponent<RectTransform>();
    t.anchorMin = c.anchorMin;
    t.anchorMax = c.anchorMax;
    t.pivot = c.pivot;
    t.anchoredPosition = c.anchoredPosition;
    t.sizeDelta = c.sizeDelta;
    ExpectRect(t.ComputeRect(kParent), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutCases,
    ::testing::Values(
        LayoutCase{
            "PointCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {85, 60, 50, 20}},
        LayoutCase{"PointBottomLeftShifted", {0, 0}, {0, 0}, {0, 0}, {3, 4}, {10, 10}, {13, 24, 10, 10}},
        LayoutCase{"PointTopRightInset", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 10}, {165, 105, 40, 10}},
        LayoutCase{"StretchFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {10, 20, 200, 100}},
        LayoutCase{"StretchWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {20, 25, 180, 90}},
        LayoutCase{"StretchOffCentrePivot", {0, 0}, {1, 1}, {0, 1}, {4, -2}, {-20, -10}, {14, 28, 180, 90}},
        LayoutCase{"BottomStrip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-10, 30}, {15, 25, 190, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OffsetCase {
    glm::vec2 anchorMin, anchorMax, pivot;
};

class OffsetRoundTrip : public UiTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(OffsetRoundTrip, OffsetsReadBackAndPlaceTheCornersFromTheAnchors) {
    auto& t = canvasObject.CreateChild("Box").AddComponent<RectTransform>();
    t.anchorMin = GetParam().anchorMin;
    t.anchorMax = GetParam().anchorMax;
    t.pivot = GetParam().pivot;
    // Arbitrary non-zero values, so the test fails if a setter merely adds to what was there.
    t.anchoredPosition = {7, -3};
    t.sizeDelta = {30, 40};

    t.SetOffsetMin({-12, 6});
    t.SetOffsetMax({25, -9});
    t.SetOffsetMin({-12, 6});  // setting a corner again moves nothing
    EXPECT_NEAR(t.OffsetMin().x, -12, 1e-4f);
    EXPECT_NEAR(t.OffsetMin().y, 6, 1e-4f);
    EXPECT_NEAR(t.OffsetMax().x, 25, 1e-4f);
    EXPECT_NEAR(t.OffsetMax().y, -9, 1e-4f);

    const Rect r = t.ComputeRect(kParent);
    // The anchors cut an area out of the parent, and the offsets are measured from its two
    // corners. With anchors 0.2 to 0.6 across, the area runs from 50 to 130, so the rect runs from
    // 50 - 12 = 38 to 130 + 25 = 155.
    const glm::vec2 areaMin = kParent.Min() + t.anchorMin * kParent.Size();
    const glm::vec2 areaMax = kParent.Min() + t.anchorMax * kParent.Size();
    ExpectRect(r, Rect{areaMin.x - 12, areaMin.y + 6, (areaMax.x + 25) - (areaMin.x - 12),
                       (areaMax.y - 9) - (areaMin.y + 6)});
}

TEST_F(UiTest, SettingOneOffsetKeepsTheOtherCorner) {
    auto& t = canvasObject.CreateChild("Box").AddComponent<RectTransform>();
    // The pivot is off centre and differs per axis. Moving one corner changes the size, and the
    // position must make up for the pivot's share of it, or the opposite corner would drift.
    t.pivot = {0.3f, 0.8f};
    const glm::vec2 max = t.OffsetMax();
    t.SetOffsetMin({-80, -10});
    EXPECT_NEAR(t.OffsetMax().x, max.x, 1e-4f);
    EXPECT_NEAR(t.OffsetMax().y, max.y, 1e-4f);
    const glm::vec2 min = t.OffsetMin();
    t.SetOffsetMax({5, 60});
    EXPECT_NEAR(t.OffsetMin().x, min.x, 1e-4f);
    EXPECT_NEAR(t.OffsetMin().y, min.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, OffsetRoundTrip,
                         ::testing::Values(OffsetCase{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
                                           OffsetCase{{0, 0}, {1, 1}, {0.5f, 0.5f}},
                                           OffsetCase{{0.2f, 0}, {0.6f, 1}, {0.25f, 0.9f}},
                                           OffsetCase{{1, 0}, {1, 0}, {0, 1}}));

TEST_F(UiTest, NestedRectsWalkDownFromTheCanvas) {
    // A panel with a 20-unit margin; a pass-through holder without a RectTransform; a
    // button pinned 10 units inside the panel's top-left corner.
    SceneObject& panel = canvasObject.CreateChild("Panel");
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.StretchToParent();
    // Stretched offsets are margins: 20 inwards at the lower corner and -20 at the upper one leave
    // 1240 by 680 of 1280 by 720.
    panelRect.SetOffsetMin({20, 20});
    panelRect.SetOffsetMax({-20, -20});
    SceneObject& holder = panel.CreateChild("Holder");
    auto& button = holder.CreateChild("Play").AddComponent<RectTransform>();
    // With anchors and pivot all at the top left, anchoredPosition is the distance between the two
    // top-left corners.
    button.anchorMin = button.anchorMax = button.pivot = {0, 1};
    button.anchoredPosition = {10, -10};
    button.sizeDelta = {200, 80};

    ExpectRect(*UiLayout::CanvasRect(panel, {1280, 720}), {20, 20, 1240, 680});
    // An object without a RectTransform passes its parent's rect on to its children.
    ExpectRect(*UiLayout::CanvasRect(holder, {1280, 720}), {20, 20, 1240, 680});
    // The panel's top is at 700, so the button's top is at 690 and its bottom at 610. Measured
    // down from the screen's top that is 720 - 690 = 30.
    ExpectRect(*UiLayout::CanvasRect(button.Obj(), {1280, 720}), {30, 610, 200, 80});
    ExpectRect(*UiLayout::CanvasRect(canvasObject, {1280, 720}), {0, 0, 1280, 720});
    // Screen pixels run down from the top.
    ExpectRect(*UiLayout::ScreenRect(button.Obj(), {1280, 720}), {30, 30, 200, 80});

    SceneObject& loose = scene.CreateObject("Loose");
    // Outside a canvas there is no rect and the optional is empty. The dereferences above rely on
    // their objects being under the canvas.
    EXPECT_FALSE(UiLayout::CanvasRect(loose, {1280, 720}));
}

struct ScaleCase {
    glm::vec2 screen;
    float scale;
};

class CanvasScaling : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

// The scale is the geometric mean of width / 1280 and height / 720: a 2560x720 window gives sqrt(2
// * 1), about 1.414. The canvas rect is the screen divided by it.
TEST_P(CanvasScaling, MixesTheWidthAndHeightRatiosGeometrically) {
    const auto [screen, scale] = GetParam();
    EXPECT_NEAR(canvas.ScaleFactor(screen), scale, 1e-4f);
    ExpectRect(canvas.CanvasRect(screen), {0, 0, screen.x / scale, screen.y / scale});
}

// The last case has no width, as a window without area might. The scale falls back to 1 there
// instead of 0, which would break the division.
INSTANTIATE_TEST_SUITE_P(Windows, CanvasScaling,
                         ::testing::Values(ScaleCase{{1280, 720}, 1.0f}, ScaleCase{{1920, 1080}, 1.5f},
                                           ScaleCase{{640, 360}, 0.5f},
                                           ScaleCase{{2560, 720}, std::sqrt(2.0f)},
                                           ScaleCase{{1280, 1440}, std::sqrt(2.0f)},
                                           ScaleCase{{0, 720}, 1.0f}));

TEST_F(UiTest, CornerWidgetsStayInTheirCornersOnAnyWindow) {
    auto& pause = canvasObject.CreateChild("Pause").AddComponent<RectTransform>();
    pause.anchorMin = pause.anchorMax = pause.pivot = {1, 1};
    pause.anchoredPosition = {-10, -10};
    pause.sizeDelta = {100, 50};
    auto& coins = Box(canvasObject, "Coins", {10, 10, 100, 50});

    struct Window {
        glm::vec2 screen;
        float scale;
    };
    for (const Window w :
         {Window{{1280, 720}, 1.0f}, Window{{2560, 1440}, 2.0f}, Window{{2560, 720}, std::sqrt(2.0f)}}) {
        SCOPED_TRACE(w.screen.x);
        const float s = w.scale;
        // Margin and size both grow with the scale. At 2560x1440 it is 2, so the left edge is at
        // 2560 - 220 = 2340 and the top at 20.
        ExpectRect(*UiLayout::ScreenRect(pause.Obj(), w.screen),
                   {w.screen.x - 110 * s, 10 * s, 100 * s, 50 * s});
        // Coins hangs from the bottom left with its top edge at 10 + 50 = 60 units, which puts
        // that edge 60 * s above the screen's bottom.
        ExpectRect(*UiLayout::ScreenRect(coins, w.screen), {10 * s, w.screen.y - 60 * s, 100 * s, 50 * s});
    }
}

struct ContainsCase {
    glm::vec2 point;
    bool inside;
};

class RectContains : public ::testing::TestWithParam<ContainsCase> {};

// The rect covers 10 to 40 and 20 to 60, with the upper limits left out, so a point on the edge
// shared by two neighbours belongs to just one of them.
TEST_P(RectContains, TakesTheMinimumEdgesButNotTheMaximum) {
    EXPECT_EQ((Rect{10, 20, 30, 40}.Contains(GetParam().point)), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Points, RectContains,
                         ::testing::Values(ContainsCase{{10, 20}, true}, ContainsCase{{25, 40}, true},
                                           ContainsCase{{40, 40}, false}, ContainsCase{{25, 60}, false},
                                           ContainsCase{{9.9f, 40}, false},
                                           ContainsCase{{25, 19.9f}, false}));

// The point lies between 10 - 5 = 5 and 10, so it would count as inside if the corners were
// swapped into order.
TEST(RectTest, ANegativeExtentContainsNothing) { EXPECT_FALSE((Rect{10, 10, -5, 20}.Contains({8, 15}))); }

}  // namespace
}  // namespace rr
