/*
 * Checks what a World does in one frame and across frames: the order of component hooks, when
 * destroyed or disabled objects drop out, and how physics steps and delayed calls follow game
 * time. Small components either write each hook into a journal or count calls, and the tests tick
 * by hand and compare the outcome. They rely on exact tick lengths, because physics advances in
 * steps of 0.02 s while a usual tick is 1/60 s. Pausing, reparenting, templates, posted work and
 * throwing hooks are checked the same way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/World.hpp"

using namespace rr;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes every hook it sees into a shared journal.
struct Journaling : Component {
    static inline Journaling* Instance = nullptr;
    std::vector<std::string>* journal = nullptr;
    std::string label;
    explicit Journaling(std::vector<std::string>* j, std::string l = "c") : journal(j), label(std::move(l)) {}
    void Note(const std::string& what) { journal->push_back(label + ":" + what); }

protected:
    void OnCreated() override {
        Instance = this;
        Note("created");
    }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnApplicationPaused(bool paused) override { Note(paused ? "paused" : "resumed"); }
    void OnDestroyed() override {
        // A later instance may have replaced this one; its pointer has to stay.
        if (Instance == this) Instance = nullptr;
        Note("destroyed");
    }
};

// Overrides just the frame and physics hooks, so its two counts show how often each kind of update
// reached an enabled component.
struct Counter : Component {
    int frames = 0;
    int steps = 0;

protected:
    void OnFrame() override { ++frames; }
    void OnPhysicsStep() override { ++steps; }
};

class WorldTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the world, whose teardown still writes to it
    World world;
    // Declared after world because members are initialised in that order and this one calls into
    // it.
    Scene& scene = world.CreateScene("test");
};

TEST_F(WorldTest, HooksRunInFrameOrder) {
    SceneObject& o = scene.CreateObject("A");
    o.AddComponent<Journaling>(&journal);
    // Adding to an active object runs these two hooks at once, while the start hook waits for the
    // next tick.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:created", "c:enabled"}));
    journal.clear();
    world.Tick(0.02);  // exactly one physics step
    EXPECT_EQ(journal, (std::vector<std::string>{"c:start", "c:step", "c:frame", "c:late"}));
}

TEST_F(WorldTest, AnInactiveObjectStartsWhenFirstActivatedAndEnablesEveryTime) {
    SceneObject& parent = scene.CreateObject("Parent");
    parent.SetActive(false);
    SceneObject& child = parent.CreateChild("Child");
    child.AddComponent<Journaling>(&journal);
    world.Tick(kFrame);
    EXPECT_EQ(journal, std::vector<std::string>{"c:created"});
    journal.clear();
    parent.SetActive(true);
    // The tick above and this one add up to about 0.033 s, which is past one 0.02 s step, so the
    // journal gets one step although a single 1/60 s tick is too short for it.
    world.Tick(kFrame);
    parent.SetActive(false);
    // Switching the parent off and on reaches the child without a tick. The start hook is not
    // repeated, as it belongs to the first activation only.
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:enabled", "c:start", "c:step", "c:frame", "c:late",
                                                 "c:disabled", "c:enabled"}));
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrameAndTheInstanceReadsAbsent) {
    SceneObject& o = scene.CreateObject("A");
    Journaling& c = o.AddComponent<Journaling>(&journal);
    Weak<SceneObject> weakObject(&o);
    Weak<Journaling> weakComponent(&c);
    world.Tick(kFrame);
    // Destroy only asks for the removal. The object, its component and both weak references stay
    // valid until the next tick ends.
    world.Destroy(o);
    EXPECT_EQ(Journaling::Instance, &c) << "still there until the frame ends";
    EXPECT_TRUE(weakObject);
    world.Tick(kFrame);
    EXPECT_EQ(Journaling::Instance, nullptr);
    EXPECT_FALSE(weakObject);
    EXPECT_FALSE(weakComponent);
    EXPECT_EQ(journal.back(), "c:destroyed");
    EXPECT_EQ(world.FindObject("A"), nullptr);
}

TEST_F(WorldTest, ComponentsWithoutAFrameHookCostNothingAndDisabledOnesAreSkipped) {
    SceneObject& o = scene.CreateObject("A");
    Counter& counter = o.AddComponent<Counter>();
    for (int i = 0; i < 3; ++i) world.Tick(kFrame);
    counter.SetEnabled(false);
    for (int i = 0; i < 3; ++i) world.Tick(kFrame);
    // Three ticks while enabled count and the three after SetEnabled(false) do not.
    EXPECT_EQ(counter.frames, 3);
}

TEST_F(WorldTest, HooksKeepTheirOrderWhileComponentsComeAndGo) {
    // Writes its label at every step and frame.
    struct Stepper : Component {
        std::vector<std::string>* journal = nullptr;
        std::string label;
        Stepper(std::vector<std::string>* j, std::string l) : journal(j), label(std::move(l)) {}

    protected:
        void OnPhysicsStep() override { journal->push_back(label + ".step"); }
        void OnFrame() override { journal->push_back(label); }
    };
    // Objects are added at the end, so the expected order of the labels is the order of creation.
    auto add = [&](const std::string& label) -> SceneObject& {
        SceneObject& o = scene.CreateObject(label);
        o.AddComponent<Stepper>(&journal, label);
        return o;
    };
    // Clears the journal first, so each result holds one tick's lines and nothing from earlier
    // ones.
    auto frame = [&] {
        journal.clear();
        world.Tick(0.02);  // one physics step and one frame
        return journal;
    };
    using Lines = std::vector<std::string>;
    SceneObject& a = add("a");
    // This and the next object sit between a and c to show that components with nothing to run
    // leave no gap or disorder in the calls.
    scene.CreateObject("quiet").AddComponent<Counter>().SetEnabled(false);
    scene.CreateObject("plain").AddComponent<Component>();  // leaves every hook alone
    SceneObject& c = add("c");
    SceneObject& d = add("d");
    EXPECT_EQ(frame(), (Lines{"a.step", "c.step", "d.step", "a", "c", "d"}));
    world.Destroy(a);
    EXPECT_EQ(frame(), (Lines{"a.step", "c.step", "d.step", "a", "c", "d"})) << "gone at the frame's end";
    add("e");
    EXPECT_EQ(frame(), (Lines{"c.step", "d.step", "e.step", "c", "d", "e"}));
    world.Destroy(c);
    d.SetActive(false);
    frame();
    add("f");
    // f was added while d was off. The result below has d back in its old place before e, not at
    // the end behind f, so switching an object off must not lose its position.
    d.SetActive(true);
    EXPECT_EQ(frame(), (Lines{"d.step", "e.step", "f.step", "d", "e", "f"}));
    world.Destroy(d);
    // A destroyed object still runs in the tick that removes it, so the next call is the first to
    // show d gone.
    frame();
    EXPECT_EQ(frame(), (Lines{"e.step", "f.step", "e", "f"}));
}

TEST_F(WorldTest, AComponentEnabledDuringAFrameRunsInItOnlyWhenItComesLater) {
    // Notes its frames; when given others, it enables them in its own frame.
    struct Waker : Component {
        std::vector<std::string>* journal = nullptr;
        std::string label;
        std::vector<Component*> wakes;
        Waker(std::vector<std::string>* j, std::string l) : journal(j), label(std::move(l)) {}

    protected:
        void OnFrame() override {
            journal->push_back(label);
            for (Component* c : wakes) c->SetEnabled(true);
            // Emptied so that the others are enabled in one frame only and later frames just write
            // the label.
            wakes.clear();
        }
    };
    auto& before = scene.CreateObject("before").AddComponent<Waker>(&journal, "before");
    auto& waker = scene.CreateObject("waker").AddComponent<Waker>(&journal, "waker");
    auto& after = scene.CreateObject("after").AddComponent<Waker>(&journal, "after");
    // One tick with all three enabled lets each of them start before two are switched off.
    world.Tick(kFrame);
    before.SetEnabled(false);
    after.SetEnabled(false);
    world.Tick(kFrame);
    world.Tick(kFrame);
    journal.clear();
    // The turn of before has already passed when waker runs, so it waits for the next tick; the
    // turn of after is still to come, so it runs in this one.
    waker.wakes = {&before, &after};
    world.Tick(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"waker", "after"}));
    journal.clear();
    world.Tick(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "waker", "after"}));
}

TEST_F(WorldTest, PhysicsStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    Counter& counter = scene.CreateObject("A").AddComponent<Counter>();
    for (int i = 0; i < 60; ++i) world.Tick(kFrame);
    EXPECT_EQ(counter.steps, 50);  // one second of 0.02 s steps
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 60; ++i) world.Tick(kFrame);
    EXPECT_EQ(counter.steps, 50);
    EXPECT_EQ(counter.frames, 120) << "every-frame hooks go on at time scale 0";
    Time::SetTimeScale(1.0f);
    // Five seconds would be 250 steps of 0.02 s. The cap bounds how many of them one frame may
    // run.
    world.Tick(5.0);  // a stall is capped
    EXPECT_LE(counter.steps, 50 + World::kMaxPhysicsStepsPerFrame);
}

TEST_F(WorldTest, AHeldClockStopsGameTimeWhateverTheTimeScaleAndHandsItBackUntouched) {
    Counter& counter = scene.CreateObject("A").AddComponent<Counter>();
    world.GetClock().SetHeld(true);
    // Three rounds of 30 ticks give the 90 frames checked below, and each round is 0.5 s of real
    // time.
    for (float scale : {1.0f, 0.0f, 1.0f}) {  // the game pauses and resumes meanwhile
        Time::SetTimeScale(scale);
        const double before = Time::Now(), realBefore = Time::UnscaledNow();
        for (int i = 0; i < 30; ++i) world.Tick(kFrame);
        EXPECT_EQ(Time::Now(), before) << scale;
        EXPECT_NEAR(Time::UnscaledNow() - realBefore, 0.5, 1e-6) << "real time goes on";
        EXPECT_EQ(Time::TimeScale(), scale);
    }
    EXPECT_EQ(counter.steps, 0);
    EXPECT_EQ(counter.frames, 90) << "every-frame hooks go on";
    world.GetClock().SetHeld(false);
    // The held rounds lasted 1.5 s, worth 75 steps. Getting exactly 50 for this one second shows
    // that held time is not made up for afterwards.
    for (int i = 0; i < 60; ++i) world.Tick(kFrame);
    EXPECT_EQ(counter.steps, 50) << "at the time scale the game set meanwhile";
}

TEST_F(WorldTest, DelayedCallsUseScaledTimeAndCancelAll) {
    Journaling& c = scene.CreateObject("A").AddComponent<Journaling>(&journal);
    int reset = 0, other = 0;
    c.Invoke("ResetWheels", 1.0f, [&] { ++reset; });
    c.Invoke("Other", 2.0f, [&] { ++other; });
    EXPECT_TRUE(c.IsInvoking("ResetWheels"));
    // 59 ticks are about 0.983 s, just short of the 1 s delay; the tick after the loop reaches it.
    for (int i = 0; i < 59; ++i) world.Tick(kFrame);
    EXPECT_EQ(reset, 0);
    world.Tick(kFrame);
    EXPECT_EQ(reset, 1);
    EXPECT_FALSE(c.IsInvoking("ResetWheels"));
    c.Invoke("ResetWheels", 0.5f, [&] { ++reset; });
    Time::SetTimeScale(0.0f);
    // Two seconds of real time pass here, four times the 0.5 s delay, but no game time does.
    for (int i = 0; i < 120; ++i) world.Tick(kFrame);
    EXPECT_EQ(reset, 1) << "frozen at time scale 0";
    Time::SetTimeScale(1.0f);
    // Without a name this drops both waiting calls. The 180 ticks that follow are 3 s, long enough
    // for either to have run.
    c.CancelInvoke();
    for (int i = 0; i < 180; ++i) world.Tick(kFrame);
    EXPECT_EQ(reset, 1);
    EXPECT_EQ(other, 0);
}

TEST_F(WorldTest, InstantiateBuildsTheWholeTemplateBeforeAnyHook) {
    std::vector<std::string>* j = &journal;
    Template tmpl{"Panel", [j](SceneObject& root) {
                      root.AddComponent<Journaling>(j, "root");
                      root.CreateChild("Button").AddComponent<Journaling>(j, "button");
                  }};
    SceneObject& parent = scene.CreateObject("Canvas");
    SceneObject& made = world.Instantiate(tmpl, &parent);
    EXPECT_EQ(made.Path(), "Canvas/Panel");
    // Both created hooks come before the first enabled hook, so a component can count on the whole
    // template being there when it is enabled. Adding to a live object directly would have enabled
    // root before button was made.
    EXPECT_EQ(journal, (std::vector<std::string>{"root:created", "button:created", "root:enabled",
                                                 "button:enabled"}));
    EXPECT_EQ(world.FindObject("Canvas/Panel/Button"), made.Find("Button"));
}

TEST_F(WorldTest, PauseReachesActiveComponents) {
    scene.CreateObject("A").AddComponent<Journaling>(&journal, "a");
    SceneObject& hidden = scene.CreateObject("B");
    // Hidden before its component is added, so b is inactive throughout and must hear of neither
    // the pause nor the resume.
    hidden.SetActive(false);
    hidden.AddComponent<Journaling>(&journal, "b");
    journal.clear();
    Application::Pause();
    Application::Resume();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:paused", "a:resumed"}));
}

TEST_F(WorldTest, MainThreadQueueRunsPostedWorkAtTheNextFrame) {
    int ran = 0;
    std::thread([&] {
        EngineState::Scope scope(world.State());  // the thread works for this world
        // The thread has been joined when the count is first read, so a 0 there means that Post
        // only queued the work. The tick then runs it on the test's own thread.
        MainThreadQueue::Post([&] { ++ran; });
    }).join();
    EXPECT_EQ(ran, 0);
    world.Tick(kFrame);
    EXPECT_EQ(ran, 1);
}

TEST_F(WorldTest, ReparentingKeepsTheWorldPlaceAndFollowsTheActiveFlag) {
    SceneObject& a = scene.CreateObject("A");
    a.SetPosition({10, 0, 0});
    a.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    SceneObject& b = scene.CreateObject("B");
    b.SetPosition({10, 0, -5});
    // With a turned by 90 degrees, b's offset of (0, 0, -5) becomes (5, 0, 0) in a's own axes.
    // Keeping the old numbers as local ones would have put b at (5, 0, -10).
    b.SetParent(&a);
    EXPECT_NEAR(glm::distance(b.Position(), glm::vec3(10, 0, -5)), 0.0f, 1e-4f);
    a.SetActive(false);
    EXPECT_FALSE(b.ActiveInHierarchy());
    b.SetParent(nullptr);
    // The parent's flag hid b without changing b's own, so b is active again as soon as it is
    // detached.
    EXPECT_TRUE(b.ActiveInHierarchy());
    EXPECT_EQ(b.GetScene(), &scene);
}

TEST_F(WorldTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void OnFrame() override { throw std::runtime_error("frame went wrong"); }
    };
    Log::Clear();
    scene.CreateObject("T").AddComponent<Thrower>();
    // Created after the thrower, so its turn comes later in the same frame. A count of 1 shows
    // that the exception did not end the round.
    Counter& after = scene.CreateObject("C").AddComponent<Counter>();
    world.Tick(kFrame);
    EXPECT_TRUE(Log::Contains("frame went wrong"));
    EXPECT_EQ(after.frames, 1);
}

}  // namespace
