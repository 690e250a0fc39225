#pragma once

#include <glm/vec2.hpp>
#include <string>

struct SDL_Window;
struct ImGuiContext;

namespace rr {

// The game's window: SDL2 with an OpenGL 3.3 core context and a Dear ImGui context (its
// OpenGL 3 renderer only: the face feeds the engine's input, not ImGui's). Sizes are in
// drawable pixels, the unit the renderer, the UI layout and touches all use.
class DesktopWindow {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window and its context; on failure `error` says why and nothing is left open.
    // A window opened ahead is taken over (its title stays).
    bool Open(const std::string& title, std::string& error);
    // Starts opening a window on a thread of its own, for the next Open to take over: the
    // driver's loading and the context take a good part of a second on a software renderer,
    // time in which the game can read its data. Nothing else may use SDL's video until then.
    static void OpenAhead(const std::string& title);
    // Whether a window opened ahead is still on its way.
    static bool OpeningAhead();
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    SDL_Window* Handle() const { return window_; }
    glm::ivec2 DrawableSize() const;
    // Drawable pixels per window coordinate (mouse events come in window coordinates).
    glm::vec2 PixelScale() const;
    void ToggleFullScreen();
    void SetFullScreen(bool on);
    bool FullScreen() const { return fullScreen_; }
    // Whether the driver honours vsync (it refuses under Xvfb).
    bool VsyncOn() const { return vsync_; }
    void SetVsync(bool on);
    void Present();

private:
    struct Ahead;
    static Ahead& Pending();
    bool OpenHere(const std::string& title, std::string& error);
    bool TakeOverAhead(std::string& error);
    bool CreateContext(std::string& error);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    ImGuiContext* imgui_ = nullptr;
    bool videoInit_ = false;
    bool imguiRenderer_ = false;
    bool fullScreen_ = false;
    bool vsync_ = false;
};

}  // namespace rr
