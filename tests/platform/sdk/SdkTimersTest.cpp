/*
 * Queues callbacks with After and steps a World to see when they run, in what order, and what
 * stops them. The timers are never handed the world, yet its Tick drives them, so each test makes
 * the world first.
 */
#include "platform/sdk/SdkTimers.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace rr {
namespace {

constexpr double kFrame = 1.0 / 60;

TEST(SdkTimersTest, ResultsComeInALaterFrameInOrderOfDueTime) {
    World world;
    SdkTimers timers;
    std::string order;
    // Queued first but due last, so the order must come from the due time.
    timers.After(0.1, [&] { order += 'b'; });
    timers.After(0.0, [&] {
        order += 'a';
        timers.After(0.0, [&] { order += 'n'; });  // scheduled while pumping: next frame
    });
    EXPECT_EQ(order, "");
    world.Tick(kFrame);
    EXPECT_EQ(order, "a");
    world.Tick(kFrame);
    EXPECT_EQ(order, "an");
    // 0.1 s is six frames. Two have passed, so six more reach it with room for rounding.
    for (int i = 0; i < 6; ++i) world.Tick(kFrame);
    EXPECT_EQ(order, "anb");
    EXPECT_EQ(timers.Pending(), 0u);
}

TEST(SdkTimersTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    World world;
    Log::Clear();
    SdkTimers timers;
    int ran = 0;
    timers.After(0.0, [] { throw std::runtime_error("boom"); });
    timers.After(0.0, [&] { ++ran; });
    world.Tick(kFrame);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(Log::Contains("Service callback: boom"));
}

TEST(SdkTimersTest, ClearedAndDestroyedTimersNeverRun) {
    World world;
    int ran = 0;
    SdkTimers kept;
    kept.After(0.0, [&] { ++ran; });
    kept.Clear();
    {
        SdkTimers gone;
        gone.After(0.0, [&] { ++ran; });
    }
    world.Tick(kFrame);
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace rr
