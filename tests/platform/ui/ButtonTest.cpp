/*
 * Clicks a real Button directly and checks when a click is refused and what a listener may do to
 * the button while a click is running. Listeners made by Record append their word to the fixture's
 * calls vector, so order and count are read from there. The parameterized suite applies one
 * blocking state per run; the other tests work on the listener list, the object tree or an
 * exception. A click that has started counts as taken, even if a listener throws or destroys the
 * button.
 */
#include "platform/ui/Button.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "UiFixture.hpp"

namespace rr {
namespace {

class ButtonTest : public test::UiTest {
public:
    // Members are built in declaration order, so panel has to stay above button, which takes it as
    // its parent.
    SceneObject& panel = Box(canvasObject, "Panel", {0, 0, 400, 400});
    Button& button = Widget<Button>(panel, "Play", {10, 10, 100, 40});
    std::vector<std::string> calls;

    // The word is copied into the function, but the fixture is held by pointer, so the function
    // must not run after the test ends.
    std::function<void()> Record(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
struct Refusal {
    const char* name;
    std::function<void(ButtonTest&)> apply;
};

class ButtonRefuses : public ButtonTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ButtonRefuses, AClickRunsNothing) {
    // Added before the state is applied, so an empty calls vector proves a refusal and not a
    // missing listener.
    button.AddListener(Record("play"));
    GetParam().apply(*this);
    EXPECT_FALSE(button.Click());
    EXPECT_TRUE(calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    States, ButtonRefuses,
    ::testing::Values(Refusal{"NotInteractable", [](ButtonTest& t) { t.button.interactable = false; }},
                      Refusal{"ComponentDisabled", [](ButtonTest& t) { t.button.SetEnabled(false); }},
                      Refusal{"ObjectInactive", [](ButtonTest& t) { t.button.Obj().SetActive(false); }},
                      Refusal{"ParentInactive", [](ButtonTest& t) { t.panel.SetActive(false); }},
                      Refusal{"ParentBeingDestroyed", [](ButtonTest& t) { t.world.Destroy(t.panel); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, ListenersRunInOrderOnEveryClick) {
    button.AddListener(Record("a"));
    button.AddListener(Record("b"));
    EXPECT_TRUE(button.Click());
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b"}));
}

TEST_F(ButtonTest, AListenerRemovingItselfRunsOnceAndTheOthersKeepRunning) {
    int self = 0;
    // The id exists only once AddListener returns, so the lambda takes self by reference; a copy
    // would still hold 0.
    self = button.AddListener([&] {
        calls.push_back("once");
        button.RemoveListener(self);
    });
    button.AddListener(Record("always"));
    button.Click();
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always"}));
    EXPECT_FALSE(button.RemoveListener(self));
}

// A removal counts at once, since "removed" never gets its turn, while an addition waits. The
// second click runs the "added" from the first one and queues another.
TEST_F(ButtonTest, ChangesMadeDuringAClickTakeEffectFromTheNextOne) {
    int later = 0;
    button.AddListener([&] {
        calls.push_back("first");
        button.RemoveListener(later);
        button.AddListener(Record("added"));
    });
    later = button.AddListener(Record("removed"));
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ButtonTest, AListenerMayClearEveryListenerIncludingItself) {
    const std::string captured = "a capture that must outlive the clear";
    button.AddListener([this, captured] {
        button.RemoveAllListeners();
        calls.push_back(captured);  // still safe to use what it holds
    });
    button.AddListener(Record("removed"));
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, std::vector<std::string>{captured});
    EXPECT_EQ(button.ListenerCount(), 0u);
}

TEST_F(ButtonTest, AListenerDestroyingTheButtonFinishesTheClickAndTheButtonGoesAtFrameEnd) {
    const Weak<SceneObject> object(&button.Obj());
    button.AddListener([&] {
        calls.push_back("destroy");
        world.Destroy(button.Obj());
    });
    button.AddListener(Record("after"));
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy", "after"}));
    EXPECT_FALSE(button.Click()) << "a button waiting to be destroyed takes no clicks";
    // The tick carries out the pending destroy. The button reference is dead after it, so only the
    // weak handle may be asked.
    world.Tick(kFrame);
    EXPECT_FALSE(object.Get());
}

// Activity is checked when the click starts, not between listeners, so "after" still runs under an
// inactive panel.
TEST_F(ButtonTest, AListenerDeactivatingTheButtonFinishesTheClick) {
    button.AddListener([&] { panel.SetActive(false); });
    button.AddListener(Record("after"));
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, std::vector<std::string>{"after"});
    EXPECT_FALSE(button.Click());
}

TEST_F(ButtonTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    button.AddListener([] { throw std::runtime_error("no level data"); });
    button.AddListener(Record("after"));
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, std::vector<std::string>{"after"});
    // The log line joins the object's path in the tree with the exception's text.
    EXPECT_TRUE(Log::Contains("Canvas/Panel/Play: no level data"));
}

TEST_F(ButtonTest, AnEmptyListenerIsRefused) {
    EXPECT_EQ(button.AddListener(nullptr), 0);
    EXPECT_EQ(button.ListenerCount(), 0u);
    EXPECT_TRUE(Log::Contains("empty UI listener"));
}

}  // namespace
}  // namespace rr
