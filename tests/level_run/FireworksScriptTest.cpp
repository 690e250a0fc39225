#include "level_run/FireworksScript.hpp"

#include <gtest/gtest.h>

#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/ParticleSystem.hpp"

namespace rr {
namespace {

TEST(FireworksScriptTest, TheFinishSwitchesTheHiddenFireworksOn) {
    Operations::Clear();
    World world;
    Scene& scene = world.CreateScene("finish");
    FireworksScript& fireworks = FireworksScript::AddTo(scene.CreateObject("Finish"));
    SceneObject& show = *fireworks.fireworksObj.Get();
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(FireworksScript::instance, &fireworks);
    EXPECT_FALSE(show.ActiveSelf());

    ASSERT_EQ(Operations::Call("FireworksScript.ActiveFireWorks").message(), "");
    world.Tick(1.0 / 60.0);
    EXPECT_TRUE(show.ActiveSelf());
    const auto bursts = show.GetComponentsInChildren<ParticleSystem>();
    ASSERT_FALSE(bursts.empty());
    for (const ParticleSystem* burst : bursts) EXPECT_TRUE(burst->IsPlaying());
}

}  // namespace
}  // namespace rr
