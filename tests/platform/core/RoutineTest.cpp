/*
 * Checks when coroutine routines start, wait, resume and stop as a World is ticked in fixed steps
 * of a sixtieth of a second. Routines are started on a Recorder component and append to its steps
 * or to a local variable, so the order and the frame of each resumption can be compared. They
 * cover scaled and real time waits, waits for a frame, a condition or the end of a frame, nested
 * routines, and the ways a routine ends early.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using namespace rr;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Recorder : Component {
    std::vector<std::string> steps;
};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("test");
    SceneObject& object = scene.CreateObject("Holder");
    Recorder& rec = object.AddComponent<Recorder>();

    // Returns the number of the frame, counted from 1, after which done() held, or -1 at the
    // limit. With a condition that stays false it simply runs `limit` frames.
    int FramesUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            world.Tick(kFrame);
            if (done()) return i;
        }
        return -1;
    }
};

// The coroutine keeps a reference to the recorder, which must therefore outlive it.
Routine Scaled(Recorder& r, float seconds) {
    r.steps.push_back("begin");
    co_await Wait(seconds);
    r.steps.push_back("scaled");
}

Routine Realtime(Recorder& r, float seconds) {
    co_await WaitRealtime(seconds);
    r.steps.push_back("realtime");
}

TEST_F(RoutineTest, StartRunsUpToTheFirstWaitAtOnce) {
    rec.StartRoutine(Scaled(rec, 1.0f));
    // No Tick has run yet, so "begin" was written inside StartRoutine.
    EXPECT_EQ(rec.steps, std::vector<std::string>{"begin"});
}

TEST_F(RoutineTest, ScaledWaitOfOneSecondEndsOnFrameSixty) {
    rec.StartRoutine(Scaled(rec, 1.0f));
    // 60 frames of 1/60 s make the one second.
    EXPECT_EQ(FramesUntil([&] { return rec.steps.size() == 2; }), 60);
}

TEST_F(RoutineTest, TimeScaleZeroStopsScaledWaitsButNotRealtimeWaits) {
    rec.StartRoutine(Scaled(rec, 0.5f));
    rec.StartRoutine(Realtime(rec, 0.5f));
    Time::SetTimeScale(0.0f);
    // Two seconds of frames, well past the half second of the real time wait, while the scaled one
    // stands still.
    for (int i = 0; i < 120; ++i) world.Tick(kFrame);
    EXPECT_EQ(rec.steps, (std::vector<std::string>{"begin", "realtime"}));
    Time::SetTimeScale(1.0f);
    // The full 30 frames are still needed, so the stopped time counted for nothing.
    EXPECT_EQ(FramesUntil([&] { return rec.steps.size() == 3; }), 30);
}

TEST_F(RoutineTest, TimeScaleStretchesScaledWaits) {
    Time::SetTimeScale(0.5f);
    rec.StartRoutine(Scaled(rec, 1.0f));
    // At half scale each frame adds 1/120 s, so one second takes 120 frames.
    EXPECT_EQ(FramesUntil([&] { return rec.steps.size() == 2; }), 120);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesDisablingTheComponentDoesNot) {
    rec.StartRoutine(Scaled(rec, 0.1f));
    rec.SetEnabled(false);
    // The 0.1 s wait needs 6 frames; 10 leave a margin.
    FramesUntil([] { return false; }, 10);
    EXPECT_EQ(rec.steps.size(), 2u);

    // Adds "begin" as the third step even though the component is still disabled. A fourth step
    // would mean that the wait went on.
    rec.StartRoutine(Scaled(rec, 0.1f));
    object.SetActive(false);
    object.SetActive(true);
    FramesUntil([] { return false; }, 20);
    EXPECT_EQ(rec.steps.size(), 3u) << "stopped routine must not resume after reactivation";
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    object.SetActive(false);
    // Calling Scaled only creates the routine; its body does not run, so not even "begin" is
    // written. The handle can still be asked.
    RoutineHandle h = rec.StartRoutine(Scaled(rec, 0.1f));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(rec.steps.empty());
}

TEST_F(RoutineTest, DestroyingTheObjectStopsItsRoutines) {
    int resumed = 0;
    // The counter is a parameter, not a capture: parameters are kept in the coroutine's own frame,
    // while captures stay in the lambda object.
    auto routine = [](int& count) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++count;
        }
    };
    RoutineHandle h = rec.StartRoutine(routine(resumed));
    world.Tick(kFrame);
    EXPECT_EQ(resumed, 1);
    world.Destroy(object);
    world.Tick(kFrame);  // still alive during this frame
    EXPECT_EQ(resumed, 2);
    EXPECT_FALSE(h.IsRunning());
    world.Tick(kFrame);
    EXPECT_EQ(resumed, 2);
}

TEST_F(RoutineTest, StopByHandleAndStopFromInside) {
    RoutineHandle h = rec.StartRoutine(Scaled(rec, 0.1f));
    EXPECT_TRUE(h.IsRunning());
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    FramesUntil([] { return false; }, 20);
    // Only "begin" is there; 20 frames would have been plenty for the 0.1 s wait.
    EXPECT_EQ(rec.steps.size(), 1u);

    auto selfStop = [](Recorder& r) -> Routine {
        co_await NextFrame();
        // Stopping from inside does not cut the body short. It runs on to its next co_await and is
        // not resumed from there.
        r.StopAllRoutines();
        r.steps.push_back("after stop, before next wait");
        co_await NextFrame();
        r.steps.push_back("never");
    };
    rec.StartRoutine(selfStop(rec));
    FramesUntil([] { return false; }, 5);
    EXPECT_EQ(rec.steps.back(), "after stop, before next wait");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToTheEndThenGoesOn) {
    auto outer = [](Recorder& r) -> Routine {
        r.steps.push_back("outer");
        // The inner routine starts at once, so "begin" follows "outer" before any Tick.
        co_await Scaled(r, 0.5f);
        r.steps.push_back("outer done");
    };
    rec.StartRoutine(outer(rec));
    EXPECT_EQ(rec.steps, (std::vector<std::string>{"outer", "begin"}));
    // The inner and the outer routine both finish in frame 30, with no extra frame between
    // "scaled" and "outer done".
    EXPECT_EQ(FramesUntil([&] { return rec.steps.size() == 4; }), 30);
    EXPECT_EQ(rec.steps[2], "scaled");
}

TEST_F(RoutineTest, WaitUntilIsCheckedOncePerFrameAfterTheFrameHooks) {
    bool flag = false;
    auto routine = [](Recorder& r, bool& f) -> Routine {
        // Holds a reference to the test's flag, so the change made after the start is seen.
        co_await WaitUntil([&f] { return f; });
        r.steps.push_back("until");
    };
    rec.StartRoutine(routine(rec, flag));
    // Already true before the first Tick, yet the routine must wait for that Tick to check it.
    flag = true;
    EXPECT_TRUE(rec.steps.empty()) << "never in the frame it began";
    world.Tick(kFrame);
    EXPECT_EQ(rec.steps.size(), 1u);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterDrawing) {
    std::vector<std::string> order;
    world.SetDrawHook([&] { order.push_back("draw"); });
    auto routine = [](std::vector<std::string>& o) -> Routine {
        co_await NextFrame();
        o.push_back("frame");
        co_await EndOfFrame();
        o.push_back("end of frame");
    };
    rec.StartRoutine(routine(order));
    // One Tick covers all three steps: the resumed frame wait, the draw hook, then the end of the
    // frame.
    world.Tick(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"frame", "draw", "end of frame"}));
}

TEST_F(RoutineTest, AnExceptionStopsTheRoutineAndIsLogged) {
    Log::Clear();
    auto routine = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    RoutineHandle h = rec.StartRoutine(routine());
    // The exception must not leave Tick; the routine ends and its text goes to the log.
    world.Tick(kFrame);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(Log::Contains("boom"));
}

}  // namespace
