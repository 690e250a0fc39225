/*
 * Gives each ads test a world of its own and a simulated ads network whose settings are fixed,
 * with game time moved on only by hand. SetUp resets the engine state before it installs the
 * network, and by then the world member already exists. TearDown removes all three services while
 * the world is still alive, so nothing a test installed reaches the next one.
 */
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/AdsManager.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/sdk/AdsSdk.hpp"
#include "platform/sdk/AppPlatform.hpp"
#include "platform/sdk/ConsentSdk.hpp"
#include "platform/sdk/SimulatedAds.hpp"

namespace rr::test {

constexpr double kFrame = 1.0 / 60;

inline AdNetworkSettings QuickNetwork() {
    AdNetworkSettings s;
    s.fillRate = 1.0f;
    s.latency = 0.5f;
    s.fullScreenLength = 5.0f;
    return s;
}

// How many log lines read exactly `text` at `level`.
inline int Logged(const std::string& text, LogLevel level = LogLevel::Info) {
    int n = 0;
    for (const LogLine& line : Log::History()) n += line.level == level && line.text == text;
    return n;
}

// A world with a fresh simulated ads network installed and no ad manager yet.
class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineState::Current().Reset();
        network = std::make_shared<SimulatedAds>(QuickNetwork());
        AdsSdk::Install(network);
        scene = &world.CreateScene("test");
    }
    void TearDown() override {
        AdsSdk::Install(nullptr);
        ConsentSdk::Install(nullptr);
        AppPlatform::Install(nullptr);
    }
    void Run(double seconds) {
        // Rounds to the nearest whole frame, since a quotient just under 12 would lose a frame if
        // cut: 0.2 s is 12 frames, 2.85 s is 171.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Tick(kFrame);
    }
    AdsManager& Ads() { return AdsManager::Instance(); }

    World world;
    std::shared_ptr<SimulatedAds> network;
    Scene* scene = nullptr;
};

}  // namespace rr::test
