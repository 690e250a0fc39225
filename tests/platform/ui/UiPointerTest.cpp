/*
 * Checks how a screen point finds the widget on top, and how press, move and release turn into
 * clicks, slider values, scrolling and selection. Tests lay widgets out in canvas units with y up,
 * convert points with the fixture's Screen, and hand them to the pointer in the order of a real
 * touch. Buttons add their name to a shared list when clicked, and the event system holds the
 * selected object. The last tests click objects from script, without a pointer, and watch the
 * touch this leaves in Input.
 */
#include "platform/ui/UiPointer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "UiFixture.hpp"

namespace rr {
namespace {

class UiPointerTest : public test::UiTest {
public:
    // The listener keeps its own copy of the name, so the list tells which button fired and in
    // what order. The method is public because the lambdas of the case table call it from outside
    // the class.
    Button& AddButton(SceneObject& parent, const std::string& name, Rect rect) {
        Button& b = Widget<Button>(parent, name, rect);
        b.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }

    SceneObject* HitAt(glm::vec2 screen) const {
        return UiPointer::HitTest(world, Input::ScreenSize(), screen);
    }

    SceneObject& eventObject = scene.CreateObject("EventSystem");
    EventSystem& events = eventObject.AddComponent<EventSystem>();
    UiPointer pointer;
    std::vector<std::string> clicks;
};

// ---- topmost hit ------------------------------------------------------------------------

struct HitCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    std::function<void(UiPointerTest&)> build;  // builds over a "Play" button at 100..300 x 100..200
    const char* expected;                       // nullptr: nothing takes the pointer
};

class TopmostHit : public UiPointerTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TopmostHit, FindsTheWidgetDrawnOnTop) {
    AddButton(canvasObject, "Play", {100, 100, 200, 100});
    GetParam().build(*this);
    // The point lies inside Play and inside kOver, so what decides is drawing order and whether
    // the upper widget takes the pointer.
    SceneObject* hit = HitAt(Screen(150, 150));
    if (GetParam().expected == nullptr) {
        // The message is built only when the check fails, and then hit is not null, so calling
        // Path() on it is valid.
        EXPECT_EQ(hit, nullptr) << hit->Path();
    } else {
        ASSERT_NE(hit, nullptr) << "expected " << GetParam().expected;
        EXPECT_EQ(hit->Path(), GetParam().expected);
    }
}

// Covers 120..220 x 120..180, which includes the tested point 150, 150.
const Rect kOver{120, 120, 100, 60};

INSTANTIATE_TEST_SUITE_P(
    Layouts, TopmostHit,
    ::testing::Values(
        HitCase{"Alone", [](UiPointerTest&) {}, "Canvas/Play"},
        HitCase{"LaterSiblingOnTop", [](UiPointerTest& t) { t.AddButton(t.canvasObject, "Quit", kOver); },
                "Canvas/Quit"},
        HitCase{"NestedUnderAPlainHolder",
                [](UiPointerTest& t) {
                    // Under gets no component here, so the search has to pass through an object
                    // without a rect of its own to reach Play.
                    SceneObject& under = t.canvasObject.CreateChild("Under");
                    t.canvasObject.Child(0)->SetParent(&under);  // Play now sits inside Under
                    // Late is drawn after Under but covers just 0..10, so it must not win at 150,
                    // 150 merely by being the last sibling.
                    t.AddButton(t.canvasObject, "Late", {0, 0, 10, 10});
                },
                "Canvas/Under/Play"},
        HitCase{"ChildImageBelongsToItsButton",
                [](UiPointerTest& t) {
                    // The icon covers the whole button, yet the hit is reported as Play and not as
                    // the image, so a picture on a button does not swallow its clicks.
                    t.Widget<Image>(*t.canvasObject.Find("Play"), "Icon", {0, 0, 200, 100});
                },
                "Canvas/Play"},
        HitCase{"PanelImageBlocks", [](UiPointerTest& t) { t.Widget<Image>(t.canvasObject, "Dim", kOver); },
                nullptr},
        HitCase{
            "PanelWithoutRaycastLetsThrough",
            [](UiPointerTest& t) { t.Widget<Image>(t.canvasObject, "Glow", kOver).raycastTarget = false; },
            "Canvas/Play"},
        HitCase{"DisabledButtonOnTopBlocks",
                [](UiPointerTest& t) { t.AddButton(t.canvasObject, "Locked", kOver).interactable = false; },
                nullptr},
        HitCase{"InactiveButtonOnTopIsNotThere",
                [](UiPointerTest& t) { t.AddButton(t.canvasObject, "Hidden", kOver).Obj().SetActive(false); },
                "Canvas/Play"},
        HitCase{"HigherCanvasWinsThoughMadeEarlier",
                [](UiPointerTest& t) {
                    // Without the raised order Hud would win because it is made later, as the next
                    // case shows for equal orders.
                    t.canvas.sortOrder = 1;
                    SceneObject& hud = t.scene.CreateObject("Hud");
                    hud.AddComponent<Canvas>();
                    t.AddButton(hud, "Brake", kOver);
                },
                "Canvas/Play"},
        HitCase{"LaterCanvasOfEqualOrderOnTop",
                [](UiPointerTest& t) {
                    SceneObject& popup = t.scene.CreateObject("Popup");
                    popup.AddComponent<Canvas>();
                    t.AddButton(popup, "Ok", kOver);
                },
                "Popup/Ok"},
        HitCase{"OutsideEveryRect",
                [](UiPointerTest& t) {
                    // Moves Play to 500..700 x 500..600, away from the tested point.
                    t.canvasObject.Find("Play")->GetComponent<RectTransform>()->anchoredPosition = {500, 500};
                },
                nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPointerTest, HitsFollowTheWindowScale) {
    AddButton(canvasObject, "Play", {100, 100, 200, 100});  // canvas units
    const glm::vec2 big{2560, 1440};                        // twice the reference
    // At twice the size Play covers 200..600 x 200..400 pixels from the bottom left, so 250, 250
    // is inside. Read as canvas units the same point would lie above the button, whose top is at
    // 200.
    EXPECT_EQ(UiPointer::HitTest(world, big, {250, 1440 - 250}), canvasObject.Find("Play"));
    // 650 pixels is 325 canvas units, past the right edge at 300.
    EXPECT_EQ(UiPointer::HitTest(world, big, {650, 1440 - 250}), nullptr);
}

// ---- press and release ------------------------------------------------------------------

// Canvas points (y up) on the two buttons and on nothing.
const glm::vec2 kOnPlay{150, 150};
// Quit covers 400..600 x 100..200, clear of Play, which ends at 300.
const glm::vec2 kOnQuit{450, 150};
const glm::vec2 kOnNothing{900, 600};

// The buttons are built by member initialisers, after the base class has made the canvas and the
// click list they depend on.
class PressRelease : public UiPointerTest {
public:
    Button& play = AddButton(canvasObject, "Play", {100, 100, 200, 100});
    Button& quit = AddButton(canvasObject, "Quit", {400, 100, 200, 100});
    const glm::vec2 onPlay = Screen(kOnPlay.x, kOnPlay.y);
};

TEST_F(PressRelease, ReleaseOverThePressedButtonClicksIt) {
    pointer.Press(onPlay);
    // Selection follows the press, while the click waits for the release.
    EXPECT_EQ(events.SelectedObject(), &play.Obj());
    EXPECT_TRUE(clicks.empty()) << "a press alone does not click";
    // The finger slides from 150 to 180 and is still over Play, so a small movement does not cost
    // the click.
    EXPECT_TRUE(pointer.Release(onPlay + glm::vec2(30, 0)));
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

struct ReleaseCase {
    const char* name;
    glm::vec2 press, release;  // canvas points
};

// A click needs press and release on the same button. In the last row the release is over Quit,
// but the press was on nothing, so Quit must stay silent.
class ReleaseElsewhere : public PressRelease, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseElsewhere, ClicksNothing) {
    pointer.Press(Screen(GetParam().press.x, GetParam().press.y));
    EXPECT_FALSE(pointer.Release(Screen(GetParam().release.x, GetParam().release.y)));
    EXPECT_TRUE(clicks.empty());
}

INSTANTIATE_TEST_SUITE_P(Moves, ReleaseElsewhere,
                         ::testing::Values(ReleaseCase{"OntoAnotherButton", kOnPlay, kOnQuit},
                                           ReleaseCase{"OffTheButton", kOnPlay, kOnNothing},
                                           ReleaseCase{"PressedOutside", kOnNothing, kOnQuit}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PressRelease, APressOnNothingClearsTheSelection) {
    pointer.Press(onPlay);
    pointer.Release(onPlay);
    // A press that hits no widget sets the selection to null instead of leaving Play selected.
    pointer.Press(Screen(kOnNothing.x, kOnNothing.y));
    EXPECT_EQ(events.SelectedObject(), nullptr);
}

TEST_F(PressRelease, AButtonTurnedOffWhileHeldIsNotClicked) {
    pointer.Press(onPlay);
    // The button could be clicked when it was pressed, so the release has to look at the flag
    // again.
    play.interactable = false;
    EXPECT_FALSE(pointer.Release(onPlay));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PressRelease, ReleasingOverAToggleFlipsIt) {
    Toggle& sound = Widget<Toggle>(canvasObject, "Sound", {700, 100, 50, 50});
    pointer.Press(Screen(720, 120));
    EXPECT_TRUE(pointer.Release(Screen(720, 120)));
    EXPECT_TRUE(sound.IsOn());
}

TEST_F(UiPointerTest, PressingAndMovingOnASliderSetsItFromThePointer) {
    Slider& volume = Widget<Slider>(canvasObject, "Volume", {100, 100, 200, 20});
    pointer.Press(Screen(150, 110));
    // The track runs from 100 to 300, so 150 gives (150 - 100) / 200 = 0.25, already on the press.
    EXPECT_FLOAT_EQ(volume.Value(), 0.25f);
    // This point is far outside the slider, yet the slider keeps following the pointer that
    // pressed it, and the value stops at 1.
    pointer.Move(Screen(1000, 300));
    EXPECT_FLOAT_EQ(volume.Value(), 1.0f);
    // The release sets the value once more, (250 - 100) / 200 = 0.75, but returns false because no
    // button or toggle was clicked.
    EXPECT_FALSE(pointer.Release(Screen(250, 110)));
    EXPECT_FLOAT_EQ(volume.Value(), 0.75f);
}

// ---- scroll views -----------------------------------------------------------------------

class PointerInScrollView : public UiPointerTest {
protected:
    // Pins the content's top left corner to that of the view, replacing the bottom left anchors
    // set by Box. The view is 400 wide and the content 1000, which leaves 600 units to scroll.
    PointerInScrollView() {
        scroll.content = &content;
        auto& t = *content.GetComponent<RectTransform>();
        t.anchorMin = t.anchorMax = t.pivot = {0, 1};
        t.anchoredPosition = {0, 0};
    }

    // The order of these members matters: each later object is made inside an earlier one, and the
    // constructor body then links the content to the scroll view.
    SceneObject& view = Box(canvasObject, "Levels", {100, 100, 400, 200});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    SceneObject& content = Box(view, "Content", {0, 0, 1000, 200});
    Button& first = AddButton(content, "Level1", {0, 0, 200, 200});
    Button& last = AddButton(content, "Level5", {800, 0, 200, 200});
};

TEST_F(PointerInScrollView, AFingerThatDragsScrollsInsteadOfClicking) {
    pointer.Press(Screen(150, 200));
    pointer.Move(Screen(145, 200));  // under the threshold: still a tap
    EXPECT_FALSE(pointer.Dragging());
    pointer.Move(Screen(50, 200));
    EXPECT_TRUE(pointer.Dragging());
    // Once a drag has begun the click is lost for good, even if the finger ends where it started.
    EXPECT_FALSE(pointer.Release(Screen(150, 200)));  // back over the button, but it dragged
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.0f, 1e-5f) << "dragged back where it began";
}

TEST_F(PointerInScrollView, ADragMovesTheContentWithTheFinger) {
    // At rest the first button covers 100..300 and the last 900..1100, so this drag starts between
    // them.
    pointer.Press(Screen(450, 200));
    pointer.Move(Screen(150, 200));
    pointer.Release(Screen(150, 200));
    // The finger moves 300 to the left out of 600 that can be scrolled. The exact half shows that
    // the whole way counts, including the stretch before the drag threshold was passed.
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 300.0f / 600.0f, 1e-5f);
}

TEST_F(PointerInScrollView, OnlyTheViewportShowsItsContent) {
    EXPECT_EQ(HitAt(Screen(150, 200)), &first.Obj());
    // The point is inside the rect of the last button, but the view ends at 500, so clipping has
    // to hide it.
    EXPECT_NE(HitAt(Screen(950, 200)), &last.Obj()) << "Level5 lies beyond the viewport";
    // Scrolling to the end shifts the content 600 to the left, which brings the last button to
    // 300..500, under the point 450.
    scroll.SetHorizontalNormalizedPosition(1.0f);
    EXPECT_EQ(HitAt(Screen(450, 200)), &last.Obj());
    EXPECT_EQ(HitAt(Screen(50, 200)), nullptr) << "Level1 is scrolled out to the left";
}

// ---- selection --------------------------------------------------------------------------

TEST_F(UiPointerTest, TheSelectedObjectReadsAbsentOnceDestroyed) {
    Button& play = AddButton(canvasObject, "Play", {100, 100, 200, 100});
    events.SetSelectedObject(&play.Obj());
    world.Destroy(play.Obj());
    EXPECT_EQ(events.SelectedObject(), &play.Obj()) << "destruction waits for the frame's end";
    // From here on play refers to a destroyed button, so the test asks the event system alone.
    world.Tick(kFrame);
    EXPECT_EQ(events.SelectedObject(), nullptr);
}

TEST_F(UiPointerTest, TheEventSystemInstanceGoesWithItsObject) {
    EXPECT_EQ(EventSystem::Instance, &events);
    world.Destroy(eventObject);
    world.Tick(kFrame);
    // The static pointer outlives the component, so it has to be cleared when the component goes.
    EXPECT_EQ(EventSystem::Instance, nullptr);
}

// ---- scripted clicks --------------------------------------------------------------------

// Records what the every-frame hooks see of the touches.
struct TouchWatcher : Component {
    // Gets one entry per frame, also when there are no touches, so the index is the number of the
    // frame.
    std::vector<std::vector<Touch>> frames;

protected:
    void OnFrame() override { frames.push_back(Input::Touches()); }
};

TEST_F(UiPointerTest, AScriptedClickRunsAtOnceAndItsTouchIsSeenByTheNextFrameOnly) {
    Button& play = AddButton(canvasObject, "Play", {100, 100, 200, 100});
    auto& watcher = scene.CreateObject("Watcher").AddComponent<TouchWatcher>();
    world.Tick(kFrame);  // the watcher starts

    // The click is placed between BeginFrame and the tick, so the watcher's hook runs in the same
    // frame and can still see the touch.
    Input::BeginFrame();
    EXPECT_TRUE(UiPointer::ClickObject(play.Obj()));
    // The listener has run before any tick, so the caller can rely on the effect as soon as
    // ClickObject returns.
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    EXPECT_EQ(events.SelectedObject(), &play.Obj());
    world.Tick(kFrame);
    Input::BeginFrame();
    world.Tick(kFrame);

    ASSERT_EQ(watcher.frames.size(), 3u);
    EXPECT_TRUE(watcher.frames[0].empty());
    ASSERT_EQ(watcher.frames[1].size(), 1u);
    EXPECT_EQ(watcher.frames[1][0].phase, TouchPhase::Ended);
    // The tap lands on the centre of Play: 100 + 200 / 2 and 100 + 100 / 2.
    EXPECT_EQ(watcher.frames[1][0].position, Screen(200, 150));
    EXPECT_TRUE(watcher.frames[2].empty());
}

TEST_F(UiPointerTest, AScriptedClickOnAButtonThatTakesNoInputStillTaps) {
    Button& play = AddButton(canvasObject, "Play", {100, 100, 200, 100});
    // Finger id 0 is taken, so the scripted tap has to pick another one.
    Input::SetTouches({Touch{0, {5, 5}, {0, 0}, TouchPhase::Stationary}});  // a finger already down
    play.interactable = false;
    EXPECT_FALSE(UiPointer::ClickObject(play.Obj()));
    EXPECT_TRUE(clicks.empty());
    // The call reports that nothing was clicked, yet the touch is added beside the finger, so code
    // that watches touches still sees a tap.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1) << "the tap takes a finger id of its own";
}

TEST_F(UiPointerTest, AScriptedClickPressesAToggle) {
    Toggle& sound = Widget<Toggle>(canvasObject, "Sound", {0, 0, 50, 50});
    EXPECT_TRUE(UiPointer::ClickObject(sound.Obj()));
    EXPECT_TRUE(sound.IsOn());
}

TEST_F(UiPointerTest, AScriptedClickOnAPlainObjectIsAnError) {
    SceneObject& title = Box(canvasObject, "Title", {0, 0, 50, 50});
    EXPECT_FALSE(UiPointer::ClickObject(title));
    // The fixture cleared the log at the start, so the line was written during this test, and it
    // gives the full path of the object.
    EXPECT_TRUE(Log::Contains("Scripted click on Canvas/Title: it has no Button or Toggle"));
}

}  // namespace
}  // namespace rr
