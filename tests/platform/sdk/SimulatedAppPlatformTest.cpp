/*
 * Exercises the parts of the app platform that involve threads: dependency checks that answer from
 * a thread of their own, and a default app that many threads may ask for at once. Waiting for the
 * checks, or destroying the platform, blocks until the callbacks have run.
 */
#include "platform/sdk/SimulatedAppPlatform.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace rr {
namespace {

TEST(SimulatedAppPlatformTest, TheCheckAnswersOnItsOwnThreadWithTheConfiguredStatus) {
    for (DependencyStatus result : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        SimulatedAppPlatform platform({.result = result, .latency = 0.01});
        // Atomic because the callback writes them from another thread.
        std::atomic<int> answers{0};
        std::atomic<bool> offMainThread{false};
        // Starts as a status that neither round expects, so a missing answer cannot pass for a
        // right one.
        std::atomic<DependencyStatus> got{DependencyStatus::UnavailableOther};
        const auto main = std::this_thread::get_id();
        platform.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
            got = status;
            offMainThread = std::this_thread::get_id() != main;
            ++answers;
        });
        platform.WaitForChecks();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(got, result);
        EXPECT_TRUE(offMainThread);
    }
}

TEST(SimulatedAppPlatformTest, DestroyingTheServiceWaitsForItsChecks) {
    std::atomic<bool> answered{false};
    {
        SimulatedAppPlatform platform({.result = DependencyStatus::Available, .latency = 0.05});
        platform.CheckAndFixDependenciesAsync([&](DependencyStatus) { answered = true; });
    }
    EXPECT_TRUE(answered);
}

TEST(SimulatedAppPlatformTest, TheDefaultAppIsMadeOnceWhateverThreadAsks) {
    SimulatedAppPlatform platform;
    EXPECT_FALSE(platform.DefaultAppMade());
    std::vector<const PlatformApp*> seen(8);
    std::vector<std::thread> threads;
    // The index is captured by value, since the loop moves on while the thread runs. Each thread
    // writes its own element, so no lock is needed, and joining makes the results readable here.
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &platform.DefaultApp(); });
    for (auto& t : threads) t.join();
    for (const PlatformApp* app : seen) EXPECT_EQ(app, &platform.DefaultApp());
    EXPECT_EQ(platform.DefaultApp().name, "[DEFAULT]");
    EXPECT_TRUE(platform.DefaultAppMade());
}

}  // namespace
}  // namespace rr
