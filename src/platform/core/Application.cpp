/*
 * Keeps the quit flag, the device settings and the list of opened addresses in one AppState of the
 * current engine state, and passes pause and resume on to the current world. Quit only raises a
 * flag, which stays up until ResetQuit; nothing here ends the process.
 */
#include "platform/core/Application.hpp"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

extern char** environ;

namespace rr {
namespace {
struct AppState {
    static constexpr bool kKeptAcrossRuns = true;
    bool quit = false;
    // Until SetHeadless(false) is called, OpenUrl starts no outside program.
    bool headless = true;
    bool onDesktop = false;
    std::vector<std::string> opened;
};

AppState& app() { return EngineState::Current().Get<AppState>(); }

void SpawnOpener(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so rc and not errno goes to strerror.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("Cannot open " + url + ": " + std::strerror(rc));
        return;
    }
    // An opener may take its time (starting a browser, asking the user); the game goes on
    // and a thread of its own waits for the opener to end, so no zombie is left.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the opener ends; only that case is tried again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
}  // namespace

void Application::Quit() {
    app().quit = true;
    Log::Info("Application quit requested");
}
bool Application::QuitRequested() { return app().quit; }
void Application::ResetQuit() { app().quit = false; }

void Application::OpenUrl(const std::string& url) {
    // Recorded before the headless check, so OpenedUrls lists the address in both modes, even if
    // the opener then fails to start.
    app().opened.push_back(url);
    Log::Info("Open URL: " + url);
    if (!app().headless) SpawnOpener(url);
}

void Application::SetHeadless(bool headless) { app().headless = headless; }
bool Application::Headless() { return app().headless; }
void Application::SetOnDesktop(bool onDesktop) { app().onDesktop = onDesktop; }
bool Application::OnDesktop() { return app().onDesktop; }
const std::vector<std::string>& Application::OpenedUrls() { return app().opened; }
void Application::ClearOpenedUrls() { app().opened.clear(); }

void Application::Pause() {
    // Without a current world this does nothing, and the request is not remembered.
    if (World* world = World::Current()) world->SetApplicationPaused(true);
}

void Application::Resume() {
    if (World* world = World::Current()) world->SetApplicationPaused(false);
}

}  // namespace rr
