#include "platform/core/Application.hpp"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

extern char** environ;

namespace rr {
namespace {
bool gQuit = false;
bool gHeadless = true;
std::vector<std::string> gOpened;

void SpawnOpener(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("Cannot open " + url + ": " + std::strerror(rc));
        return;
    }
    // xdg-open hands the address to the desktop and exits; reap it so no zombie is left.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}
}  // namespace

void Application::Quit() {
    gQuit = true;
    Log::Info("Application quit requested");
}
bool Application::QuitRequested() { return gQuit; }
void Application::ResetQuit() { gQuit = false; }

void Application::OpenUrl(const std::string& url) {
    gOpened.push_back(url);
    Log::Info("Open URL: " + url);
    if (!gHeadless) SpawnOpener(url);
}

void Application::SetHeadless(bool headless) { gHeadless = headless; }
bool Application::Headless() { return gHeadless; }
const std::vector<std::string>& Application::OpenedUrls() { return gOpened; }
void Application::ClearOpenedUrls() { gOpened.clear(); }

void Application::Pause() {
    if (World* world = World::Current()) world->SetApplicationPaused(true);
}

void Application::Resume() {
    if (World* world = World::Current()) world->SetApplicationPaused(false);
}

}  // namespace rr
