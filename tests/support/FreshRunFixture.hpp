#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ads/AdServices.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/World.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace rr::test {

// A clean engine state on a fresh in-memory save file, the source tree's assets and fresh
// simulated ad services; the game fixtures boot their build into `world` on top of it.
class FreshRunFixture : public ::testing::Test {
protected:
    FreshRunFixture() {
        EngineState::Current().Reset();
        PreferenceStore::Open(":memory:");
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        AdServices::InstallSimulated();
    }
    ~FreshRunFixture() override {
        world.reset();
        EngineState::Current().Reset();
    }

    std::unique_ptr<World> world;
};

}  // namespace rr::test
