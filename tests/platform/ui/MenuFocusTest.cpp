/*
 * Builds small menus in a scene, drives MenuFocus by direction and press, and checks by name which
 * control holds the focus. MenuFocus is static and works out its candidates from the world it is
 * given, so hiding, covering or disabling widgets changes the answer of the next query. Presses
 * are observed through button listeners that write to a shared list, and sliders and scroll views
 * through their own values.
 */
#include "platform/ui/MenuFocus.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "UiFixture.hpp"

namespace rr {
namespace {

using D = MenuFocus::Direction;

// A menu of three buttons (canvas units, y up):
//   Play (500..780 x 400..480)
//   Levels (300..480 x 200..280)   Garage (800..980 x 200..280)
class MenuFocusTest : public test::UiTest {
public:
    MenuFocusTest() {
        MenuFocus::Reset();
        // The first list names the controls a panel prefers to start on, the second those that are
        // passed over. Reset comes first because MenuFocus keeps its state between tests.
        MenuFocus::SetFirstFocus({"Play"}, {"Skipped"});
    }
    ~MenuFocusTest() override { MenuFocus::Reset(); }

    Button& AddButton(SceneObject& parent, const std::string& name, Rect rect) {
        Button& b = Widget<Button>(parent, name, rect);
        // The name is captured by value because the listener runs long after this call has
        // returned.
        b.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::string Focus() {
        // Current gives null when nothing can be focused, which is turned into an empty name here.
        const SceneObject* focused = MenuFocus::Current(world);
        return focused ? focused->Name() : "";
    }
    std::string After(D direction) {
        MenuFocus::Move(world, direction);
        return Focus();
    }

    std::vector<std::string> clicks;
    // These initialisers run before the constructor body. Levels is created before Play, so
    // neither starting on Play nor the Tab order can come from creation order.
    Button& levels = AddButton(canvasObject, "Levels", {300, 200, 180, 80});
    Button& play = AddButton(canvasObject, "Play", {500, 400, 280, 80});
    Button& garage = AddButton(canvasObject, "Garage", {800, 200, 180, 80});
};

TEST_F(MenuFocusTest, APanelStartsOnItsPrimaryControlAndAcceptPressesIt) {
    EXPECT_EQ(Focus(), "Play") << "not the top-left control: the primary one";
    EXPECT_TRUE(MenuFocus::Press(world));
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(MenuFocusTest, ArrowsGoToTheNearestControlThatWayAndStopAtTheEdge) {
    struct Case {
        std::vector<D> moves;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{D::Down}, "Levels"},          // both lie below: Levels is nearer across
        {{D::Down, D::Right}, "Garage"},
        {{D::Down, D::Right, D::Up}, "Play"},
        {{D::Up}, "Play"},              // nothing above
        {{D::Down, D::Left}, "Levels"}, // nothing left of Levels
    };
    for (const Case& c : cases) {
        // Each case starts again from Play, not from where the previous one ended.
        MenuFocus::Reset();
        MenuFocus::SetFirstFocus({"Play"});
        std::string at = Focus();
        for (D move : c.moves) at = After(move);
        EXPECT_EQ(at, c.expected) << "after " << c.moves.size() << " moves";
    }
}

TEST_F(MenuFocusTest, TabGoesInReadingOrderAndWrapsBothWays) {
    // Reading order is top row first, then left to right: Play, Levels, Garage. The focus starts
    // on Play, so the first step lands on Levels.
    EXPECT_EQ(After(D::Next), "Levels");
    EXPECT_EQ(After(D::Next), "Garage");
    EXPECT_EQ(After(D::Next), "Play");
    EXPECT_EQ(After(D::Previous), "Garage");
}

TEST_F(MenuFocusTest, APanelOverTheMenuTakesTheFocusAndGivesItBackWhenItCloses) {
    // Leaves the primary control first, so that coming back to Levels can be told from starting
    // afresh on Play.
    EXPECT_EQ(After(D::Down), "Levels");
    SceneObject& panel = Box(canvasObject, "Panel", {0, 0, 1280, 720});
    panel.AddComponent<Image>();  // it stops the pointer: nothing beneath can be pressed
    AddButton(panel, "Close", {540, 100, 200, 60});
    // Lies straight above Close, at y 300 against 100, so it would be the target of the Up below
    // if it weren't skipped.
    AddButton(panel, "Skipped", {540, 300, 200, 60});
    EXPECT_EQ(Focus(), "Close") << "the skipped control is never focused, the covered menu neither";
    EXPECT_EQ(After(D::Up), "Close");
    EXPECT_EQ(MenuFocus::Candidates(world).size(), 1u);
    panel.SetActive(false);
    EXPECT_EQ(Focus(), "Levels") << "back where it was before the panel came";
}

TEST_F(MenuFocusTest, NothingToPressLeavesNoFocus) {
    // A button that isn't interactable is no candidate, so Press and Move have nothing to act on
    // and return false.
    for (Button* b : {&levels, &play, &garage}) b->interactable = false;
    EXPECT_EQ(Focus(), "");
    EXPECT_FALSE(MenuFocus::Press(world));
    EXPECT_FALSE(MenuFocus::Move(world, D::Down));
}

TEST_F(MenuFocusTest, AnItemOutOfSightIsFocusedAndScrolledIntoIt) {
    // Takes the menu out of the way, leaving the list items as the only candidates.
    for (Button* b : {&levels, &play, &garage}) b->Obj().SetActive(false);
    SceneObject& view = Box(canvasObject, "List", {100, 100, 400, 200});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    SceneObject& content = Box(view, "Content", {0, 0, 1000, 200});
    scroll.content = &content;
    for (int i = 0; i < 5; ++i) AddButton(content, "Item" + std::to_string(i + 1), {float(i) * 200.0f, 0, 200, 200});
    EXPECT_EQ(Focus(), "Item1");
    EXPECT_EQ(MenuFocus::Candidates(world).size(), 5u) << "items beyond the viewport count";
    for (int i = 0; i < 4; ++i) MenuFocus::Move(world, D::Right);
    EXPECT_EQ(Focus(), "Item5");
    // Item5 spans 800 to 1000 in a window 400 wide. Showing it takes a scroll of 600, which is all
    // that is hidden, hence 1.
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 1.0f, 1e-5f);
    // The window now shows 600 to 1000 and Item4 spans 600 to 800, so the focus moves without
    // scrolling.
    MenuFocus::Move(world, D::Left);
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 1.0f, 1e-5f) << "Item4 is in sight already";
}

TEST_F(MenuFocusTest, AFocusedSliderTakesLeftAndRightAsTenthsOfItsRange) {
    Slider& slider = Widget<Slider>(canvasObject, "Volume", {500, 600, 280, 40});
    slider.SetValue(0.5f);
    // Set before the focus is first asked for, so it starts on the slider instead of Play.
    MenuFocus::SetFirstFocus({"Volume"});
    ASSERT_EQ(Focus(), "Volume");
    MenuFocus::Move(world, D::Right);
    // The range is 0 to 1, so one step is 0.1: 0.5 goes to 0.6, then two steps left give 0.4. The
    // focus stays on the slider meanwhile.
    EXPECT_NEAR(slider.Value(), 0.6f, 1e-5f);
    MenuFocus::Move(world, D::Left);
    MenuFocus::Move(world, D::Left);
    EXPECT_NEAR(slider.Value(), 0.4f, 1e-5f);
    EXPECT_EQ(After(D::Down), "Play") << "up and down still leave it";
}

}  // namespace
}  // namespace rr
