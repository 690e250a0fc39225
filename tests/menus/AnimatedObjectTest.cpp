/*
 * Checks when an AnimatedObject sets the "PlayAnimation" trigger of its Animator: at the first
 * start, on enabling, and once a loading screen has gone. A test adds one element to the running
 * menu, advances frames and reads the trigger. The tests share the static flag
 * AnimatedObject::FirstTime(), so the fixture's destructor puts it back to true for whichever test
 * runs next.
 */
#include "loading/BuildIndex.hpp"
#include "menus/AnimatedObject.hpp"

#include <gtest/gtest.h>

#include "loading/LoadingManager.hpp"
#include "menus/MenuFixture.hpp"
#include "platform/animation/Animator.hpp"

namespace rr {
namespace {

using test::MenuFixture;

class AnimatedObjectTest : public MenuFixture {
protected:
    ~AnimatedObjectTest() override { AnimatedObject::FirstTime() = true; }

    // An element with an entrance animation, kept across scene loads.
    Animator& MakeElement(bool playOnEnable) {
        const Template element{"Element", [playOnEnable](SceneObject& object) {
                                   auto& animator = object.AddComponent<Animator>();
                                   auto& entrance = object.AddComponent<AnimatedObject>();
                                   // Both fields are set inside the template, because with
                                   // playOnEnable the trigger is expected as soon as MakeElement
                                   // returns, before a frame has run.
                                   entrance.animator = &animator;
                                   entrance.playOnEnable = playOnEnable;
                               }};
        SceneObject& object = world->Instantiate(element);
        world->SurviveLoads(object);
        return *object.GetComponent<Animator>();
    }
    static bool Fired(Animator& animator) { return animator.IsTriggerSet("PlayAnimation"); }
};

TEST_F(AnimatedObjectTest, WithoutPlayOnEnableItPlaysOnceWhenItFirstStarts) {
    AnimatedObject::FirstTime() = true;
    Animator& animator = MakeElement(false);
    Frame();
    EXPECT_FALSE(AnimatedObject::FirstTime());
    Frame();
    EXPECT_TRUE(Fired(animator));
    // Cleared so that the last check sees only a new play; the three frames after enabling leave
    // time for a delayed one.
    animator.ResetTrigger("PlayAnimation");
    animator.Obj().SetActive(false);
    animator.Obj().SetActive(true);
    Frames(3);
    EXPECT_FALSE(Fired(animator));
}

TEST_F(AnimatedObjectTest, WithPlayOnEnableALateElementPlaysOnEnablingAndAgainAfterTheWait) {
    ASSERT_FALSE(AnimatedObject::FirstTime());  // the menu's own elements have started
    Animator& animator = MakeElement(true);
    EXPECT_TRUE(Fired(animator));
    animator.ResetTrigger("PlayAnimation");
    Frames(2);
    EXPECT_TRUE(Fired(animator));
}

TEST_F(AnimatedObjectTest, TheFirstPlayWaitsForTheLoadingScreenToGo) {
    LoadingManager::Instance->LoadScene(BuildIndex::kMainMenu, true, false, false);
    ASSERT_GE(FramesUntil([] { return static_cast<bool>(LoadingManager::Instance->LoadingDetail); }), 0);
    // The element has to be made while the loading screen is up, or nothing would hold its first
    // play back.
    Animator& animator = MakeElement(false);
    Seconds(2);
    EXPECT_FALSE(Fired(animator));
    ASSERT_GE(FramesUntil([] { return !LoadingManager::Instance->LoadingDetail; }), 0);
    Frame();
    EXPECT_TRUE(Fired(animator));
}

}  // namespace
}  // namespace rr
