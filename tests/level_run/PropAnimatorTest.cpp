/*
 * Runs one prop through a single frame per case and checks that its animator then holds the chosen
 * speed and the chosen trigger. Each case builds its own world, so no trigger or speed carries
 * over.
 */
#include "level_run/PropAnimator.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/animation/Animator.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"

namespace rr {
namespace {

TEST(PropAnimatorTest, BeforeItsFirstFrameThePropSetsItsSpeedAndFiresItsTrigger) {
    struct Case {
        const char* what;
        std::string trigger;
        std::optional<float> speed;  // none: left at its default
        float expectedSpeed;
    };
    for (const Case& c : {Case{"a tuned swing", "Swing", 2.5f, 2.5f}, Case{"the default speed", "Spin", std::nullopt, 1.0f},
                          Case{"no trigger", "", 0.5f, 0.5f}}) {
        SCOPED_TRACE(c.what);
        World world;
        SceneObject& prop = world.CreateScene("level").CreateObject("Windmill");
        Animator& animator = prop.AddComponent<Animator>();
        PropAnimator& starter = prop.AddComponent<PropAnimator>();
        starter.animatorTrigger = c.trigger;
        // With no speed in the case the component's own default stays, which must reach the
        // animator as 1.0.
        if (c.speed) starter.animationSpeed = *c.speed;
        EXPECT_EQ(starter.animator.Get(), &animator) << "it takes its own object's animator";
        // The trigger must still be unset here, or the check after the tick would prove nothing
        // about the first frame.
        EXPECT_FALSE(!c.trigger.empty() && animator.IsTriggerSet(c.trigger));

        world.Tick(1.0 / 60.0);
        EXPECT_FLOAT_EQ(animator.GetFloat("animationSpeed"), c.expectedSpeed);
        if (!c.trigger.empty()) {
            EXPECT_TRUE(animator.IsTriggerSet(c.trigger));
        }
    }
}

}  // namespace
}  // namespace rr
