#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rr {

// What the game asks of the device: quitting, opening an address, knowing it is paused.
class Application {
public:
    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();

    // Headless: the address is logged. Desktop: it goes to xdg-open as one argument, with no
    // shell in between, so nothing in it can run as a command. It returns at once; the
    // opener is waited for in the background.
    static void OpenUrl(const std::string& url);
    static void SetHeadless(bool headless);
    static bool Headless();
    // Whether the device is a desktop computer (the window face says so): it has no store
    // app, so the game opens store pages on the web. Off on the headless face, which stands
    // for the phone the game was made for.
    static void SetOnDesktop(bool onDesktop);
    static bool OnDesktop();
    static const std::vector<std::string>& OpenedUrls();
    static void ClearOpenedUrls();

    // Pause and resume reach every component's pause hook through the current world.
    static void Pause();
    static void Resume();
};

}  // namespace rr
