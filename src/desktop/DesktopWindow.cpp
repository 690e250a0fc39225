/*
 * Opens, holds and closes an SDL window together with its OpenGL context and ImGui context.
 * Opening runs either directly on the calling thread or ahead of time on a worker thread, which
 * fills a hidden window object whose handles a later Open moves into its own. Both ways go through
 * the same routine, which tries multisampling first and plain rendering second. A failure on the
 * way ends in Close, which copes with a half-built state because each handle is checked and then
 * cleared.
 */
#include "desktop/DesktopWindow.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

namespace rr {
namespace {

// Four samples smooth the edges of the track's long straight blocks. A software renderer
// (Mesa's llvmpipe, as under Xvfb) shades every sample on the processor, which more than
// doubled a level's frame time there, so it draws without them.
constexpr int kSamples = 4;

// Reads the driver's name through OpenGL, so a context must be current; a null answer counts as
// hardware.
bool SoftwareRenderer() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("swrast") != std::string::npos;
}

// SDL picks the pixel format while creating the window, so these must be set before
// SDL_CreateWindow and again for each attempt.
void SetContextAttributes(int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

// A window being opened on its thread; joined and closed at the latest when the process ends.
struct DesktopWindow::Ahead {
    std::mutex mutex;
    std::thread thread;
    DesktopWindow window;
    std::string error;
    bool opened = false;
    std::atomic<bool> done{false};

    ~Ahead() {
        // Joining first matters: the thread writes to the members that are destroyed after this
        // body, and destroying a joinable std::thread ends the process.
        if (thread.joinable()) thread.join();
    }
};

DesktopWindow::Ahead& DesktopWindow::Pending() {
    static Ahead ahead;
    return ahead;
}

DesktopWindow::~DesktopWindow() { Close(); }

void DesktopWindow::OpenAhead(const std::string& title) {
    Ahead& ahead = Pending();
    const std::lock_guard lock(ahead.mutex);
    // A thread stays joinable after it finishes, until it is joined, so a second call does nothing
    // while an earlier window waits to be taken over.
    if (ahead.thread.joinable() || ahead.opened) return;
    ahead.thread = std::thread([&ahead, title] {
        // The thread writes these fields without the mutex; readers wait for join, which makes the
        // writes visible. Only `done` is read earlier, hence the atomic. As the thread never
        // locks, joining it under the mutex cannot deadlock.
        ahead.opened = ahead.window.OpenHere(title, ahead.error);
        // The context is made current again on the thread that draws.
        if (ahead.opened) SDL_GL_MakeCurrent(ahead.window.window_, nullptr);
        ahead.done = true;
    });
}

bool DesktopWindow::OpeningAhead() {
    Ahead& ahead = Pending();
    const std::lock_guard lock(ahead.mutex);
    return ahead.thread.joinable() && !ahead.done;
}

// Returns whether an attempt was waiting, not whether it worked: a failed one also gives true,
// with `error` set and window_ still null. Open then reports that failure instead of trying again.
bool DesktopWindow::TakeOverAhead(std::string& error) {
    Ahead& ahead = Pending();
    const std::lock_guard lock(ahead.mutex);
    if (!ahead.thread.joinable()) return false;
    ahead.thread.join();
    if (!ahead.opened) {
        error = std::exchange(ahead.error, {});
        return true;
    }
    // With the thread joined and this flag cleared, OpenAhead may start another window later.
    ahead.opened = false;
    DesktopWindow& from = ahead.window;
    // Each handle is emptied at the source, so the Close run by the waiting object's destructor
    // cannot free what now belongs here.
    window_ = std::exchange(from.window_, nullptr);
    context_ = std::exchange(from.context_, nullptr);
    imgui_ = std::exchange(from.imgui_, nullptr);
    videoInit_ = std::exchange(from.videoInit_, false);
    imguiRenderer_ = std::exchange(from.imguiRenderer_, false);
    vsync_ = from.vsync_;
    // A context can be current on one thread at a time; the opening thread released it, so the
    // calling thread can claim it here.
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        error = std::string("cannot use the window's OpenGL context: ") + SDL_GetError();
        Close();
    }
    return true;
}

bool DesktopWindow::Open(const std::string& title, std::string& error) {
    if (window_) return true;
    if (TakeOverAhead(error)) return window_ != nullptr;
    return OpenHere(title, error);
}

bool DesktopWindow::OpenHere(const std::string& title, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    videoInit_ = true;
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // With four samples on a hardware driver the first pass is kept. On llvmpipe the first pass
    // succeeds but is dropped, and the second opens a new window with 0 samples. The second pass
    // also serves as the fallback when a multisampled window or context cannot be made.
    for (int samples : {kSamples, 0}) {
        SetContextAttributes(samples);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                                   kDefaultHeight, flags);
        if (window_ && CreateContext(error)) {
            if (samples == 0 || !SoftwareRenderer()) break;
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_) {
        // A message left by CreateContext is more exact than SDL's last error, so it is kept.
        if (error.empty()) error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    // The first attempt may have left a message although the second succeeded.
    error.clear();
    SetVsync(true);
    IMGUI_CHECKVERSION();
    imgui_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the face keeps no ImGui window layout
    io.LogFilename = nullptr;
    imguiRenderer_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!imguiRenderer_) {
        error = "cannot start the UI renderer";
        Close();
        return false;
    }
    return true;
}

bool DesktopWindow::CreateContext(std::string& error) {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    // epoxy gives the version as ten times the major number plus the minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version()) + ", 33 is needed";
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        return false;
    }
    return true;
}

void DesktopWindow::Close() {
    // The order is the reverse of opening: ImGui's renderer frees OpenGL objects and needs the
    // context alive, and the context goes before its window. videoInit_ pairs one quit with one
    // successful init, since SDL counts them.
    if (imgui_) {
        if (imguiRenderer_) ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext(imgui_);
    }
    imgui_ = nullptr;
    imguiRenderer_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
    fullScreen_ = false;
}

glm::ivec2 DesktopWindow::DrawableSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

// A 1280x720 window with a 2560x1440 drawable gives (2, 2). Without a window, or with a zero size,
// it gives 1 and so avoids dividing by zero.
glm::vec2 DesktopWindow::PixelScale() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    const glm::ivec2 drawable = DrawableSize();
    if (w <= 0 || h <= 0) return glm::vec2(1.0f);
    return {float(drawable.x) / float(w), float(drawable.y) / float(h)};
}

void DesktopWindow::ToggleFullScreen() { SetFullScreen(!fullScreen_); }

void DesktopWindow::SetFullScreen(bool on) {
    if (!window_ || on == fullScreen_) return;
    // The flag follows only a switch SDL accepted, so a refused one can be tried again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullScreen_ = on;
}

// The interval applies to the current context, so this comes after the context is made. The stored
// value is true only if vsync was asked for and accepted.
void DesktopWindow::SetVsync(bool on) { vsync_ = window_ && SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on; }

void DesktopWindow::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace rr
