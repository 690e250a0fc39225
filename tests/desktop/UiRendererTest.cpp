// The UI renderer sorts the canvases' triangles into stretches it can draw more cheaply,
// in their order and all of them, and finds the opaque layer that hides all before it.
#include "desktop/UiRenderer.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace rr {
namespace {

using Kind = UiRenderer::Kind;

constexpr float kW = 1280.0f, kH = 720.0f;

class UiRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = ImGui::CreateContext();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::GetIO().DisplaySize = ImVec2(kW, kH);
        ImGui::NewFrame();
        list = ImGui::GetForegroundDrawList();
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(context);
    }

    std::vector<UiRenderer::Stretch> Split() const {
        const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
        return UiRenderer::Split(*list, 0, unsigned(list->IdxBuffer.Size), 0, {white.x, white.y});
    }
    bool Covers(ImVec2 min, ImVec2 max, ImU32 color) {
        list->AddRectFilled(min, max, color);
        const std::vector<UiRenderer::Stretch> stretches = Split();
        return !stretches.empty() && UiRenderer::CoversScreen(*list, stretches.back(), 0, {kW, kH});
    }

    ImGuiContext* context = nullptr;
    ImDrawList* list = nullptr;
};

TEST_F(UiRendererTest, SortsPanelsTextAndSeeThroughShapesInTheirOrder) {
    list->AddRectFilled(ImVec2(0, 0), ImVec2(kW, kH), IM_COL32(20, 30, 40, 255));             // opaque
    list->AddText(ImVec2(100, 100), IM_COL32_WHITE, "PLAY");                                  // glyphs
    list->AddRectFilled(ImVec2(200, 200), ImVec2(800, 500), IM_COL32(0, 0, 0, 128));          // see-through
    list->AddRectFilled(ImVec2(10, 10), ImVec2(20, 20), IM_COL32(255, 0, 0, 255));            // too small alone
    list->AddText(ImVec2(100, 400), IM_COL32_WHITE, "GO");
    list->AddRectFilled(ImVec2(300, 300), ImVec2(700, 600), IM_COL32(250, 160, 30, 255), 20); // rounded: opaque inside
    const std::vector<UiRenderer::Stretch> stretches = Split();

    std::vector<Kind> kinds;
    for (const auto& s : stretches) kinds.push_back(s.kind);
    // The small square goes with the glyphs after it, and so does the rounded rect's
    // one-pixel smoothed edge.
    const std::vector<Kind> expected{Kind::Opaque, Kind::Textured, Kind::Flat, Kind::Textured, Kind::Opaque, Kind::Textured};
    EXPECT_EQ(kinds, expected);
    // Every index once, in order.
    unsigned next = 0;
    for (const auto& s : stretches) {
        EXPECT_EQ(s.first, next);
        next += s.count;
    }
    EXPECT_EQ(next, unsigned(list->IdxBuffer.Size));
    EXPECT_FLOAT_EQ(stretches.front().area, kW * kH);
}

TEST_F(UiRendererTest, OnlyAnOpaqueRectangleOverTheWholeWindowHidesWhatIsBehind) {
    struct Case {
        std::string what;
        ImVec2 min, max;
        ImU32 color;
        bool covers;
    };
    const std::vector<Case> cases{
        {"the window exactly", {0, 0}, {kW, kH}, IM_COL32(1, 2, 3, 255), true},
        {"beyond the window", {-50, -50}, {kW + 50, kH + 50}, IM_COL32(1, 2, 3, 255), true},
        {"a pixel short", {0, 0}, {kW - 1, kH}, IM_COL32(1, 2, 3, 255), false},
        {"see-through", {0, 0}, {kW, kH}, IM_COL32(1, 2, 3, 254), false},
    };
    for (const Case& c : cases) {
        list->_ResetForNewFrame();
        list->PushClipRectFullScreen();
        list->PushTextureID(ImGui::GetIO().Fonts->TexID);
        EXPECT_EQ(Covers(c.min, c.max, c.color), c.covers) << c.what;
    }
}

TEST_F(UiRendererTest, TwoHalvesOfDifferentRectanglesDoNotCountAsCover) {
    // Both triangles touch the four corners but leave the bottom's middle bare.
    list->PrimReserve(6, 4);
    const ImVec2 uv = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const ImU32 color = IM_COL32(9, 9, 9, 255);
    for (ImVec2 p : {ImVec2(0, 0), ImVec2(kW, 0), ImVec2(0, kH), ImVec2(kW, kH)}) list->PrimWriteVtx(p, uv, color);
    for (ImDrawIdx i : {0, 1, 2, 0, 1, 3}) list->PrimWriteIdx(ImDrawIdx(i));
    const std::vector<UiRenderer::Stretch> stretches = Split();
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_FALSE(UiRenderer::CoversScreen(*list, stretches[0], 0, {kW, kH}));
}

}  // namespace
}  // namespace rr
