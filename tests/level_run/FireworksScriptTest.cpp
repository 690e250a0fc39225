/*
 * Checks that calling the finish operation by name shows a hidden group of fireworks and sets its
 * particle systems playing. A helper builds the group under a parent and links it to the script,
 * and one tick runs before the script's static instance is read.
 */
#include "level_run/FireworksScript.hpp"

#include <gtest/gtest.h>

#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/ParticleSystem.hpp"

namespace rr {
namespace {

// The level's fireworks as its scene document lays them out: hidden rockets under the script.
FireworksScript& AddFireworks(SceneObject& parent) {
    SceneObject& show = parent.CreateChild("fireworksObj");
    for (const char* rocket : {"Burst1", "Burst2"}) show.CreateChild(rocket).AddComponent<ParticleSystem>().loop = true;
    show.SetActive(false);
    FireworksScript& script = parent.AddComponent<FireworksScript>();
    script.fireworksObj = &show;
    return script;
}

TEST(FireworksScriptTest, TheFinishSwitchesTheHiddenFireworksOn) {
    // Operations are reached through static calls and not through the world, so they are cleared
    // before this test's script is added.
    Operations::Clear();
    World world;
    Scene& scene = world.CreateScene("finish");
    FireworksScript& fireworks = AddFireworks(scene.CreateObject("Finish"));
    SceneObject& show = *fireworks.fireworksObj.Get();
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(FireworksScript::instance, &fireworks);
    EXPECT_FALSE(show.ActiveSelf());

    ASSERT_EQ(Operations::Call("FireworksScript.ActiveFireWorks").message(), "");
    world.Tick(1.0 / 60.0);
    EXPECT_TRUE(show.ActiveSelf());
    const auto bursts = show.GetComponentsInChildren<ParticleSystem>();
    // With an empty list the loop below would pass without checking a single rocket.
    ASSERT_FALSE(bursts.empty());
    for (const ParticleSystem* burst : bursts) EXPECT_TRUE(burst->IsPlaying());
}

}  // namespace
}  // namespace rr
