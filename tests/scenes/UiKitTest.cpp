/*
 * Builds a menu scene in code and checks a button made by UiKit from layout to press. The
 * component binds a named operation when it is created, the button is given that same name, and a
 * simulated click must reach the counter through it. Input and the operation table are static
 * state, so both are emptied before the world is made.
 */
#include "scenes/UiKit.hpp"

#include <gtest/gtest.h>

#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/UiPointer.hpp"

namespace rr {
namespace {

class Counter : public Component {
public:
    int presses = 0;
    void Press() { ++presses; }

protected:
    void OnCreated() override { Operations::Bind("Counter.Press", this, &Counter::Press); }
};

TEST(UiKitTest, ABuiltButtonSitsOnTheUiLayerAndCallsItsOperationWhenTapped) {
    Input::Reset();
    Operations::Clear();
    World world({{"Menu", [](Scene& scene) {
                      scene.CreateObject("Counter").AddComponent<Counter>();
                      SceneObject& canvas = UiKit::MakeCanvas(scene, "Canvas");
                      SceneObject& panel = UiKit::MakePanel(canvas, "Panel", UiKit::Place::Stretch());
                      UiKit::MakeButton(panel, "Play", "PLAY",
                                        UiKit::Place::At({0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 80.0f}), "Counter.Press");
                  }}});
    world.LoadSceneAsync(0);
    // The load is asynchronous, so the scene gets five frames to come up before anything in it is
    // looked up.
    for (int i = 0; i < 5; ++i) world.Tick(1.0 / 60);
    SceneObject* play = world.FindObject("Canvas/Panel/Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->Layer(), kUiLayer);
    EXPECT_NE(play->GetComponent<RectTransform>(), nullptr);
    SceneObject* label = play->Find("Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text, "PLAY");
    const Rect rect = *UiLayout::ScreenRect(*play, Input::ScreenSize());
    // The label is a child of the button, so the hit must resolve to the button itself and not to
    // its text.
    EXPECT_EQ(UiPointer::HitTest(world, Input::ScreenSize(), rect.Center()), play);
    EXPECT_TRUE(UiPointer::ClickObject(*play));
    EXPECT_EQ(world.FindComponent<Counter>()->presses, 1);
}

}  // namespace
}  // namespace rr
