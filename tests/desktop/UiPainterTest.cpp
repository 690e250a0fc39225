// The painter draws each widget where the layout puts it on the window's screen, scaled
// from the reference resolution, and leaves out what is hidden.
#include "desktop/UiPainter.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <utility>
#include <vector>

#include "platform/animation/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace rr {
namespace {

struct Bounds {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
};

class UiPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = ImGui::CreateContext();
        // As the window does: no imgui.ini, which tests running side by side would write
        // and read in the same folder at once.
        ImGui::GetIO().IniFilename = nullptr;
        std::string error;
        painter.Init("", "", error);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        canvasObject.AddComponent<Canvas>();
    }
    void TearDown() override { ImGui::DestroyContext(context); }

    // A solid rect of `size` canvas units, its centre `offset` from the canvas's centre.
    Image& Panel(SceneObject& parent, glm::vec2 offset, glm::vec2 size) {
        SceneObject& object = parent.CreateChild("Panel");
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchoredPosition = offset;
        rect.sizeDelta = size;
        auto& image = object.AddComponent<Image>();
        image.color = {1.0f, 0.0f, 0.0f, 1.0f};
        return image;
    }

    // Where the painter put its vertices on a `screen` of that size.
    Bounds Paint(glm::vec2 screen) {
        ImGui::GetIO().DisplaySize = ImVec2(screen.x, screen.y);
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetForegroundDrawList();
        painter.Draw(world, screen, list, nullptr);
        Bounds b;
        for (const ImDrawVert& v : list.VtxBuffer) {
            b.minX = std::min(b.minX, v.pos.x), b.maxX = std::max(b.maxX, v.pos.x);
            b.minY = std::min(b.minY, v.pos.y), b.maxY = std::max(b.maxY, v.pos.y);
        }
        ImGui::EndFrame();
        return b;
    }

    ImGuiContext* context = nullptr;
    UiPainter painter;
    World world;
    Scene& scene = world.CreateScene("ui");
    SceneObject& canvasObject = scene.CreateObject("Canvas");
};

TEST_F(UiPainterTest, AWidgetIsDrawnAtItsRectScaledToTheWindow) {
    Panel(canvasObject, {100.0f, 50.0f}, {200.0f, 100.0f});
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    for (const Case& c : {Case{{1280.0f, 720.0f}, 1.0f}, Case{{1920.0f, 1080.0f}, 1.5f}, Case{{640.0f, 360.0f}, 0.5f}}) {
        const Bounds b = Paint(c.screen);
        // Canvas y runs up, the screen's down: the centre moves up by 50 units.
        const float cx = c.screen.x * 0.5f + 100.0f * c.scale, cy = c.screen.y * 0.5f - 50.0f * c.scale;
        EXPECT_NEAR(b.minX, cx - 100.0f * c.scale, 1.0f) << c.screen.x;
        EXPECT_NEAR(b.maxX, cx + 100.0f * c.scale, 1.0f) << c.screen.x;
        EXPECT_NEAR(b.minY, cy - 50.0f * c.scale, 1.0f) << c.screen.x;
        EXPECT_NEAR(b.maxY, cy + 50.0f * c.scale, 1.0f) << c.screen.x;
    }
    EXPECT_EQ(painter.DrawnObjects(), 1u);
}

TEST_F(UiPainterTest, HiddenObjectsAndDisabledImagesAreNotDrawn) {
    Panel(canvasObject, {0.0f, 0.0f}, {50.0f, 50.0f});
    Image& hidden = Panel(canvasObject, {300.0f, 0.0f}, {50.0f, 50.0f});
    Panel(hidden.Obj(), {0.0f, 0.0f}, {400.0f, 400.0f});  // inside the hidden one
    hidden.Obj().SetActive(false);
    Image& disabled = Panel(canvasObject, {-300.0f, 0.0f}, {50.0f, 50.0f});
    disabled.SetEnabled(false);
    const Bounds b = Paint({1280.0f, 720.0f});
    EXPECT_NEAR(b.minX, 615.0f, 1.0f);
    EXPECT_NEAR(b.maxX, 665.0f, 1.0f);
    EXPECT_EQ(painter.DrawnObjects(), 1u);
}

TEST_F(UiPainterTest, AHorizontalFillDrawsOnlyItsShareFromTheLeft) {
    Image& gauge = Panel(canvasObject, {0.0f, 0.0f}, {200.0f, 20.0f});
    gauge.fillMethod = ImageFillMethod::Horizontal;
    gauge.SetFillAmount(0.25f);
    const Bounds b = Paint({1280.0f, 720.0f});
    EXPECT_NEAR(b.minX, 540.0f, 1.0f);
    EXPECT_NEAR(b.maxX, 590.0f, 1.0f);
}

// The 3D pass is drawn cheaper behind panels that hide it, so the cover must count only
// panels over the whole screen, and stacked see-through ones together.
TEST_F(UiPainterTest, ScreenCoverCountsOnlyPanelsOverTheWholeScreen) {
    struct Case {
        const char* what;
        std::vector<std::pair<glm::vec2, float>> panels;  // size in canvas units, alpha
        float cover;
    };
    const glm::vec2 full(1280.0f, 720.0f);
    const std::vector<Case> cases = {
        {"nothing", {}, 0.0f},
        {"one nearly opaque panel", {{full, 0.94f}}, 0.94f},
        {"two half see-through panels", {{full, 0.5f}, {full, 0.5f}}, 0.75f},
        {"a panel short of the edges", {{{1200.0f, 720.0f}, 1.0f}}, 0.0f},
        {"a larger panel", {{{1400.0f, 800.0f}, 0.9f}}, 0.9f},
        {"a clear panel", {{full, 0.0f}}, 0.0f},
    };
    for (const Case& c : cases) {
        SceneObject& group = canvasObject.CreateChild("Case");
        for (const auto& [size, alpha] : c.panels) Panel(group, {0.0f, 0.0f}, size).color.a = alpha;
        Paint(full);
        EXPECT_NEAR(painter.ScreenCover(), c.cover, 0.01f) << c.what;
        group.SetActive(false);
    }
    // A hidden panel hides nothing.
    SceneObject& hidden = canvasObject.CreateChild("Hidden");
    Panel(hidden, {0.0f, 0.0f}, full);
    hidden.SetActive(false);
    Paint(full);
    EXPECT_EQ(painter.ScreenCover(), 0.0f);
}

// A panel grows in over the animator state that declares it opens it; a state that opens
// nothing leaves it at its size.
TEST_F(UiPainterTest, APanelGrowsInOverTheStateThatOpensIt) {
    Panel(canvasObject, {0.0f, 0.0f}, {200.0f, 100.0f});
    AnimatorController controller("Panels");
    controller.AddState("Opening", 1.0f).SetOpens("Opening", "Panel").AddState("Other", 1.0f);
    controller.AddTriggerTransition(AnimatorController::kAnyState, "Other", "other");
    auto& animator = scene.CreateObject("Animator").AddComponent<Animator>();
    animator.SetController(std::make_shared<const AnimatorController>(controller));
    for (int i = 0; i < 6; ++i) world.Tick(0.1 / 6);
    const Bounds opening = Paint({1280.0f, 720.0f});
    EXPECT_LT(opening.maxX - opening.minX, 190.0f);
    EXPECT_NEAR((opening.minX + opening.maxX) * 0.5f, 640.0f, 1.0f) << "grows about its centre";
    animator.SetTrigger("other");
    world.Tick(0.1 / 6);
    const Bounds other = Paint({1280.0f, 720.0f});
    EXPECT_NEAR(other.maxX - other.minX, 200.0f, 1.0f);
}

}  // namespace
}  // namespace rr
