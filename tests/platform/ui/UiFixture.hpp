#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiLayout.hpp"

namespace rr::test {

// A live world with one Canvas at the reference resolution (one canvas unit per pixel).
class UiTest : public ::testing::Test {
public:  // the case tables reach in
    static constexpr double kFrame = 1.0 / 60.0;

    UiTest() {
        Input::Reset();
        Log::Clear();
    }
    ~UiTest() override { Input::Reset(); }

    // A child whose rect is `rect` measured from the parent's bottom-left corner.
    SceneObject& Box(SceneObject& parent, const std::string& name, Rect rect) {
        SceneObject& object = parent.CreateChild(name);
        auto& transform = object.AddComponent<RectTransform>();
        transform.anchorMin = transform.anchorMax = transform.pivot = {0.0f, 0.0f};
        transform.anchoredPosition = rect.Min();
        transform.sizeDelta = rect.Size();
        return object;
    }

    template <class W>
    W& Widget(SceneObject& parent, const std::string& name, Rect rect) {
        return Box(parent, name, rect).AddComponent<W>();
    }

    // The screen point of a canvas point (y up) at the default screen size.
    static glm::vec2 Screen(float x, float y) { return {x, Input::ScreenSize().y - y}; }

    static glm::vec2 CentreOf(const SceneObject& object) {
        return UiLayout::ScreenRect(object, Input::ScreenSize())->Center();
    }

    World world;
    Scene& scene = world.CreateScene("ui");
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
};

}  // namespace rr::test
