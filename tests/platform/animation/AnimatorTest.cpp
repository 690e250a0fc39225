/*
 * Plays small controllers on an Animator frame by frame and checks which state it is in, which
 * events fire and on which frame. A test builds an AnimatorController, hands it over through
 * Share(), sets triggers or floats and advances the world with Ticks(). Events travel through
 * Operations to a PanelEvents component on the same object, which records the frame numbers. Time,
 * Operations and Log are shared statics, so the fixture clears the last two before it builds its
 * world.
 */
#include "platform/animation/Animator.hpp"

#include <gtest/gtest.h>

#include <map>

#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"

using namespace rr;

namespace {

// One tick of 1/60 s, so 15 frames make 0.25 s and 30 frames make 0.5 s.
constexpr double kFrame = 1.0 / 60;

// Notes the frame on which each named event reached it.
struct PanelEvents : Component {
    // A multimap keeps repeated events apart, so tests can count how often one fired.
    std::multimap<std::string, std::uint64_t> calls;
    void Mark(const std::string& what) { calls.emplace(what, Time::Frame()); }
    // Gives 0 for an event that never fired; the first tick is frame 1, so 0 cannot be a real
    // frame.
    std::uint64_t FrameOf(const std::string& what) const {
        auto it = calls.find(what);
        return it == calls.end() ? 0 : it->second;
    }

protected:
    void OnCreated() override { Operations::Bind("Panel.Mark", this, &PanelEvents::Mark); }
};

std::vector<OpArg> Say(const char* what) { return {OpArg{std::string(what)}}; }

class AnimatorTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so this runs before the world and
    // its components exist. Placed after events, it would wipe the Panel.Mark binding that
    // PanelEvents makes for itself.
    bool cleared = (Operations::Clear(), Log::Clear(), true);
    World world;
    Scene& scene = world.CreateScene("test");
    SceneObject& panel = scene.CreateObject("Panel");
    PanelEvents& events = panel.AddComponent<PanelEvents>();
    Animator& animator = panel.AddComponent<Animator>();

    void Ticks(int frames) {
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }
    // Takes the controller by value, so the test's own copy stays usable while the Animator gets
    // one that can no longer change.
    static std::shared_ptr<const AnimatorController> Share(AnimatorController c) {
        return std::make_shared<const AnimatorController>(std::move(c));
    }
};

TEST_F(AnimatorTest, TriggerTakesTheTransitionAndEventsFireOnTheirFrames) {
    AnimatorController c("Panel");
    c.AddState("Closed", 0.0f).AddState("Opening", 0.5f).AddState("Open", 0.0f);
    c.AddEvent("Opening", 0.0f, "Panel.Mark", Say("began"));
    c.AddEvent("Opening", 0.25f, "Panel.Mark", Say("half"));
    c.AddEvent("Open", 0.0f, "Panel.Mark", Say("opened"));
    // Closed and Open have length 0 and simply hold; only Opening runs for a time, then leaves by
    // its exit transition.
    c.AddTriggerTransition("Closed", "Opening", "Open").AddExitTransition("Opening", "Open");
    animator.SetController(Share(c));

    Ticks(3);
    EXPECT_TRUE(animator.IsInState("Closed"));
    EXPECT_TRUE(events.calls.empty());
    animator.SetTrigger("Open");
    Ticks(40);

    // Frame 4 enters Opening and plays its first 1/60 s; 0.25 s is reached 14 frames later.
    EXPECT_EQ(events.FrameOf("began"), 4u);
    EXPECT_EQ(events.FrameOf("half"), 18u);
    // Opening ends on frame 33; its exit transition is taken on the next.
    EXPECT_EQ(events.FrameOf("opened"), 34u);
    EXPECT_EQ(events.calls.size(), 3u) << "each event fires once";
    EXPECT_TRUE(animator.IsInState("Open"));
    // Taking the transition used up the trigger.
    EXPECT_FALSE(animator.IsTriggerSet("Open"));
}

TEST_F(AnimatorTest, NormalizedTimeRunsThroughTheState) {
    AnimatorController c;
    c.AddState("Opening", 0.5f).AddState("Spin", 0.5f, true);
    c.AddTriggerTransition(AnimatorController::kAnyState, "Spin", "Spin");
    animator.SetController(Share(c));
    // 15 frames are 0.25 s, half of the 0.5 s state. The next 30 bring the total to 0.75 s, past
    // its end, where the value stops at 1.
    Ticks(15);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4);
    Ticks(30);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.0f) << "a non-looping state holds at its end";
    animator.SetTrigger("Spin");
    Ticks(45);  // the entering frame plays too: 45 frames is 1.5 loops
    EXPECT_NEAR(animator.NormalizedTime(), 1.5f, 1e-3) << "the whole part counts loops";
}

TEST_F(AnimatorTest, OneTriggerFiresOneTransition) {
    AnimatorController c;
    c.AddState("A", 0.1f).AddState("B", 0.1f);
    // Both directions wait for the same trigger, so one that was not used up on the way to B could
    // also take the animator back to A.
    c.AddTriggerTransition("A", "B", "Go").AddTriggerTransition("B", "A", "Go");
    animator.SetController(Share(c));

    animator.SetTrigger("Go");
    animator.SetTrigger("Go");  // setting a set trigger changes nothing
    Ticks(5);
    EXPECT_TRUE(animator.IsInState("B")) << "the trigger must not bounce back to A";
    EXPECT_FALSE(animator.IsTriggerSet("Go"));

    // Setting by id reaches the same trigger as setting by name.
    animator.SetTrigger(Animator::StringToHash("Go"));
    Ticks(1);
    EXPECT_TRUE(animator.IsInState("A"));

    animator.SetTrigger("Unused");
    Ticks(3);
    EXPECT_TRUE(animator.IsTriggerSet("Unused")) << "a trigger stays set until a transition takes it";
    animator.ResetTrigger("Unused");
    EXPECT_FALSE(animator.IsTriggerSet("Unused"));
}

TEST_F(AnimatorTest, FloatParameterCrossingThresholdsSwitchesStates) {
    AnimatorController c;
    c.AddState("Idle", 1.0f, true).AddState("Run", 1.0f, true);
    c.AddFloatTransition("Idle", "Run", "speed", TransitionCondition::Greater, 0.5f);
    c.AddFloatTransition("Run", "Idle", "speed", TransitionCondition::Less, 0.1f);
    animator.SetController(Share(c));
    const int speed = Animator::StringToHash("speed");

    struct Step {
        float value;
        const char* state;
    };
    // The two thresholds leave a band between 0.1 and 0.5 where the state stays as it is: 0.3
    // keeps Idle on the way up and Run on the way down.
    for (const Step& step : {Step{0.3f, "Idle"}, Step{0.6f, "Run"}, Step{0.3f, "Run"}, Step{0.05f, "Idle"}}) {
        animator.SetFloat(speed, step.value);
        Ticks(1);
        EXPECT_EQ(animator.CurrentStateName(), step.state) << "speed " << step.value;
        EXPECT_FLOAT_EQ(animator.GetFloat("speed"), step.value) << "names and ids reach one value";
    }
}

TEST_F(AnimatorTest, SwappingControllersStartsTheDefaultAndKeepsOnlyTriggersItUses) {
    AnimatorController first;
    first.AddState("Wait", 1.0f, true).AddState("Never", 1.0f);
    // Both triggers lead out of Never, which is not entered here, so they are still set when the
    // controllers are swapped.
    first.AddTriggerTransition("Never", "Wait", "Open").AddTriggerTransition("Never", "Wait", "Jump");
    AnimatorController second;
    second.AddState("Other", 1.0f).AddState("Start", 0.5f).AddState("Jumped", 1.0f).SetDefaultState("Start");
    second.AddEvent("Start", 0.0f, "Panel.Mark", Say("start"));
    second.AddTriggerTransition("Start", "Jumped", "Jump");

    animator.SetController(Share(first));
    animator.SetTrigger("Open");
    animator.SetTrigger("Jump");
    animator.SetFloat("speed", 2.0f);
    Ticks(10);
    ASSERT_TRUE(animator.IsInState("Wait"));

    auto swapped = Share(second);
    animator.SetController(swapped);
    EXPECT_EQ(animator.Controller(), swapped);
    // The swap enters the default state at once, without waiting for a tick.
    EXPECT_TRUE(animator.IsInState("Start"));
    EXPECT_FALSE(animator.IsTriggerSet("Open")) << "the new controller never tests Open";
    EXPECT_TRUE(animator.IsTriggerSet("Jump"));
    // Floats outlive the swap even though the second controller does not test "speed"; only
    // triggers are filtered.
    EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 2.0f);

    Ticks(1);
    // Ten ticks came before the swap, so this is frame 11. On that one tick the entry event fires
    // and the kept Jump trigger is taken, so leaving Start at once does not lose its event.
    EXPECT_EQ(events.FrameOf("start"), 11u) << "the default state's entry events still fire";
    EXPECT_TRUE(animator.IsInState("Jumped")) << "the kept trigger is taken";
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesAScaledAnimatorOnly) {
    AnimatorController c;
    c.AddState("Loop", 2.0f, true).AddState("Other", 1.0f);
    c.AddTriggerTransition("Loop", "Other", "Go");
    // One controller drives both animators, so the current state and its time must live in the
    // Animator and not in the controller.
    auto shared = Share(c);
    animator.SetController(shared);
    Animator& realTime = scene.CreateObject("PauseMenu").AddComponent<Animator>();
    realTime.unscaledTime = true;
    realTime.SetController(shared);

    Time::SetTimeScale(0.0f);
    animator.SetTrigger("Go");
    Ticks(30);
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.0f);
    EXPECT_TRUE(animator.IsInState("Loop")) << "a frozen animator takes no transition";
    // 30 unscaled frames are 0.5 s. This animator was not given the trigger, so it is still in
    // Loop.
    EXPECT_NEAR(realTime.StateTime(), 0.5f, 1e-4);

    // The time scale is static and would stay at 0 after this test. The trigger set during the
    // freeze is still waiting and is taken on the next tick.
    Time::SetTimeScale(1.0f);
    Ticks(1);
    EXPECT_TRUE(animator.IsInState("Other"));
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventsEveryLoop) {
    AnimatorController c;
    c.AddState("Blink", 0.5f, true);
    c.AddEvent("Blink", 0.0f, "Panel.Mark", Say("start"));
    c.AddEvent("Blink", 0.25f, "Panel.Mark", Say("middle"));
    animator.SetController(Share(c));
    Ticks(60);
    // Entering on frame 1, then the loop restarts on frames 30 and 60.
    EXPECT_EQ(events.calls.count("start"), 3u);
    // The middle event at 0.25 s is reached on frames 15 and 45.
    EXPECT_EQ(events.calls.count("middle"), 2u);
}

TEST_F(AnimatorTest, FailingEventIsLoggedAndPlayGoesOn) {
    AnimatorController c;
    c.AddState("Open", 0.2f);
    // An operation's name is not checked when the event is added; an unknown one shows up only
    // when the event is played.
    c.AddEvent("Open", 0.1f, "Nobody.Home");
    c.AddEvent("Open", 0.15f, "Panel.Mark", Say("after"));
    animator.SetController(Share(c));
    // 12 frames are 0.2 s, which covers the failing event at 0.1 s and the good one at 0.15 s.
    Ticks(12);
    EXPECT_TRUE(Log::Contains("unknown operation Nobody.Home"));
    EXPECT_TRUE(Log::Contains("Panel"));
    EXPECT_EQ(events.calls.count("after"), 1u);
}

TEST_F(AnimatorTest, ReenablingRestartsTheDefaultStateUnlessKept) {
    AnimatorController c;
    c.AddState("Closed", 0.0f).AddState("Open", 1.0f);
    c.AddTriggerTransition("Closed", "Open", "Open");
    animator.SetController(Share(c));
    animator.SetTrigger("Open");
    Ticks(2);
    ASSERT_TRUE(animator.IsInState("Open"));

    // No tick runs between the two calls, so the return to Closed comes from switching the object
    // off and on.
    panel.SetActive(false);
    panel.SetActive(true);
    EXPECT_TRUE(animator.IsInState("Closed"));

    animator.keepStateOnDisable = true;
    animator.SetTrigger("Open");
    Ticks(2);
    panel.SetActive(false);
    panel.SetActive(true);
    EXPECT_TRUE(animator.IsInState("Open"));
}

TEST_F(AnimatorTest, FiredTriggersRecordWhatThePanelWasTold) {
    animator.SetTrigger("Open");
    animator.SetTrigger(Animator::StringToHash("Close"));
    // Triggers are recorded by name in the order they were set, even when set by id and with no
    // controller present. Taking the list empties it.
    EXPECT_EQ(animator.TakeFiredTriggers(), (std::vector<std::string>{"Open", "Close"}));
    EXPECT_TRUE(animator.TakeFiredTriggers().empty());
}

TEST(AnimatorHash, IsStableAndNamesRoundTrip) {
    // FNV-1a, 32 bits: these values must never change (save files and scripts keep ids).
    EXPECT_EQ(Animator::StringToHash("Open"), 1401622761);
    // Ids are signed 32-bit values, so a hash with its top bit set comes out negative: 3448155331
    // is read as -846811965.
    EXPECT_EQ(Animator::StringToHash("Close"), -846811965);
    EXPECT_EQ(Animator::StringToHash(""), -2128831035);
    EXPECT_EQ(Animator::HashToString(Animator::StringToHash("Open")), "Open");
    // An id whose name is not known is shown as its number after a "#".
    EXPECT_EQ(Animator::HashToString(12345), "#12345");
}

}  // namespace
