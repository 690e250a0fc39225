/*
 * Checks which global state belongs to a World and which outlasts it, and that each thread has its
 * own. A Counter component binds an operation when it is created, and the tests then ask
 * Operations, TemplateLibrary and Log what is left after a World ends or on another thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "platform/core/World.hpp"

using namespace rr;

namespace {

struct Counter : Component {
    int count = 0;
    void Add() { ++count; }

protected:
    void OnCreated() override { Operations::Bind("Counter.Add", this, &Counter::Add); }
};

class EngineStateTest : public ::testing::Test {
protected:
    // Reset on both sides, so nothing registered by one test reaches the next.
    EngineStateTest() { EngineState::Current().Reset(); }
    ~EngineStateTest() override { EngineState::Current().Reset(); }
};

TEST_F(EngineStateTest, WhatAWorldSetUpEndsWithItAndTheSessionsPartStays) {
    {
        World world;
        world.CreateScene("s").CreateObject("C").AddComponent<Counter>();
        TemplateLibrary::Register("Thing", Template{});
        Log::Info("a line of the first run");
        ASSERT_TRUE(Operations::Has("Counter.Add"));
    }
    // The first World ended with the block above; its operation and template must be gone, while
    // the log line stays.
    World next;
    EXPECT_FALSE(Operations::Has("Counter.Add"));
    EXPECT_EQ(TemplateLibrary::Find("Thing"), nullptr);
    EXPECT_TRUE(Log::Contains("a line of the first run"));
}

TEST_F(EngineStateTest, WhatIsSetUpBeforeAWorldIsThatWorlds) {
    TemplateLibrary::Register("Thing", Template{});
    // Creating a World must not clear what was registered before it.
    World world;
    EXPECT_NE(TemplateLibrary::Find("Thing"), nullptr);
}

TEST_F(EngineStateTest, WorldsOnTwoThreadsKeepTheirOwnRegistries) {
    World world;
    world.CreateScene("s").CreateObject("C").AddComponent<Counter>();
    // Starts true, so the false expected below can only come from the thread.
    bool otherSaw = true;
    std::thread([&] {
        World other;
        // Asked before this thread adds its own Counter.
        otherSaw = Operations::Has("Counter.Add");
        other.CreateScene("s").CreateObject("C").AddComponent<Counter>();
    }).join();
    EXPECT_FALSE(otherSaw);
    EXPECT_EQ(Operations::Call("Counter.Add").message(), "");
}

}  // namespace
