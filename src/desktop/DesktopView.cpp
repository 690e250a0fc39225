#include "desktop/DesktopView.hpp"

#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <cmath>
#include <filesystem>
#include <glm/common.hpp>
#include <optional>
#include <utility>
#include <imgui.h>
#include <stb/stb_image_write.h>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/PlainFile.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/QualitySettings.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/MenuFocus.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"

namespace rr {
namespace {

// DejaVu Sans, where Debian's fonts-dejavu-core puts it; the bold cut reads best over a track.
const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

std::string FindFont() {
    for (const char* path : kFonts)
        if (std::filesystem::exists(path)) return path;
    return {};
}

}  // namespace

bool DesktopView::Open(const std::string& assetsRoot, std::string& error) {
    if (!window_.Open(kTitle, error)) return false;
    std::string note;
    if (!painter_.Init(FindFont(), (std::filesystem::path(assetsRoot) / "ui" / "sprites.json").string(), note))
        Log::Error("Desktop: " + note);
    uiReady_ = ui_.Init(note);
    if (!uiReady_) Log::Error("Desktop: the canvases go through ImGui's renderer: " + note);
    sceneReady_ = renderer_.Init(note);
    if (!sceneReady_) Log::Error("Desktop: the 3D pass is off: " + note);
    return true;
}

void DesktopView::Draw(const World& world, const SceneObject* pressed, float realDelta) {
    const glm::ivec2 size = window_.DrawableSize();
    // The canvases are laid out first (on the processor only), so that the 3D pass knows how
    // much of it a full-screen panel hides.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(size.x), float(size.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.DeltaTime = realDelta > 0.0f ? realDelta : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const glm::vec2 screen(size);
    painter_.Draw(world, screen, list, pressed);
    DrawFocusRing(list);
    overlay_.Draw(list, painter_, screen);
    DrawFpsCounter(list, realDelta);

    const Camera* camera = Camera::Main();
    const glm::vec4 clear = camera ? camera->clearColor : glm::vec4(0.06f, 0.07f, 0.1f, 1.0f);
    const float cover = painter_.ScreenCover();
    backdropReduced_ = false;
    if (sceneReady_) {
        std::swap(previous_, frame_);  // last frame's scene, to tell a still one, without a copy
        SceneGather::Gather(world, size, frame_);
    }
    if (sceneReady_ && cover < kBackdropHidden && frame_.camera.present) {
        DrawScene(size, clear, cover);
    } else {
        ClearWindow(size, clear);  // nothing of the 3D scene would show
        held_.valid = false;
    }
    ImGui::Render();
    if (uiReady_)
        ui_.Render(*ImGui::GetDrawData(), size);
    else
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DesktopView::DrawScene(glm::ivec2 size, glm::vec4 clear, float cover) {
    // Behind a panel that hides nearly all of it, the scene is drawn at a fraction of the
    // window's size; else at the preset's scale.
    backdropReduced_ = cover >= kBackdropCover;
    const glm::ivec2 target = backdropReduced_ ? size / kBackdropDivisor : ScaledSize(size);
    const HeldScene wanted{true, target, clear, RenderSettings::Current(), QualitySettings::Current().preset};
    const bool still = wanted.SameLook(held_) && frame_.SameAs(previous_);
    if (still && held_.valid && held_.drawn) {
        // A paused level or a still showroom: the picture of it that the target holds.
        backdrop_.PresentTo(size);
        return;
    }
    // The stretched backdrop fills every pixel, and the canvases use no depth: the window
    // needs no clear of its own (a whole-screen clear is not free in software). A still
    // scene is drawn into the target too, to be shown again from there.
    held_ = wanted;
    if ((target != size || still) && backdrop_.Begin(target, clear)) {
        renderer_.Draw(frame_, RenderSettings::Current(), target, backdrop_.Framebuffer());
        backdrop_.PresentTo(size);
        held_.drawn = true;
        return;
    }
    backdropReduced_ = false;
    ClearWindow(size, clear);
    renderer_.Draw(frame_, RenderSettings::Current(), size);
    held_.drawn = false;
}

void DesktopView::SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.0f); }

void DesktopView::DrawFpsCounter(ImDrawList& list, float realDelta) {
    // Smoothed over about half a second, so the number can be read.
    if (realDelta > 0.0f) smoothedDelta_ += (realDelta - smoothedDelta_) * 0.03f;
    if (!fpsCounter_ || smoothedDelta_ <= 0.0f) return;
    const float u = window_.DrawableSize().y / 720.0f;
    const std::string text = std::to_string(int(std::lround(1.0f / smoothedDelta_))) + " FPS";
    list.AddRectFilled(ImVec2(8 * u, 8 * u), ImVec2(120 * u, 40 * u), IM_COL32(0, 0, 0, 150), 6 * u);
    UiPainter::DrawLabel(list, painter_.FontFor(22 * u), text, 22 * u, 4, glm::vec4(0.6f, 1.0f, 0.6f, 1.0f),
                         Rect{8 * u, 8 * u, 112 * u, 32 * u});
}

void DesktopView::DrawFocusRing(ImDrawList& list) {
    // The ring is for keys and pads: a mouse player sees the pointer, a driver the road.
    if (Input::LastDevice() == InputDevice::Touch || VehicleSceneManager::PlayerDriving()) return;
    const SceneObject* focused = MenuFocus::Focused();
    const std::optional<Rect> rect = focused ? MenuFocus::ScreenRect(*focused) : std::nullopt;
    if (!rect) return;
    const float u = window_.DrawableSize().y / 720.0f;
    const float pad = 6.0f * u, rounding = std::min(rect->w, rect->h) * 0.25f + pad;
    const ImVec2 min(rect->x - pad, rect->y - pad), max(rect->x + rect->w + pad, rect->y + rect->h + pad);
    list.AddRect(ImVec2(min.x - u, min.y - u), ImVec2(max.x + u, max.y + u), IM_COL32(20, 20, 30, 200), rounding, 0, 7.0f * u);
    list.AddRect(min, max, IM_COL32(255, 255, 255, 255), rounding, 0, 4.0f * u);
}

// The quality preset's share of the window, and the player's own render scale on top.
glm::ivec2 DesktopView::ScaledSize(glm::ivec2 size) const {
    const float scale = std::clamp(QualitySettings::Current().Level().renderScale * renderScale_, 0.25f, 1.0f);
    return glm::max(glm::ivec2(glm::vec2(size) * scale + 0.5f), glm::ivec2(1));
}

void DesktopView::ClearWindow(glm::ivec2 size, glm::vec4 color) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

bool DesktopView::SavePng(const std::string& path, std::string& error) {
    const glm::ivec2 size = window_.DrawableSize();
    if (size.x <= 0 || size.y <= 0) {
        error = "the window has no size";
        return false;
    }
    std::vector<unsigned char> pixels(size_t(size.x) * size_t(size.y) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom-up; a PNG's top-down.
    stbi_flip_vertically_on_write(1);
    std::string png;
    const auto append = [](void* context, void* data, int bytes) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(bytes));
    };
    const int ok = stbi_write_png_to_func(append, &png, size.x, size.y, 3, pixels.data(), size.x * 3);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        error = "cannot make the picture for " + path;
        return false;
    }
    return PlainFile::Write(path, png, error);
}

}  // namespace rr
