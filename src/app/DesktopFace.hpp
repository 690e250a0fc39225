#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.hpp"

namespace rr {

// The game in a window: `ramprush` with a display, and `ramprush play --script` for
// scripted runs with pictures. The window, drawing, input and sound are src/desktop's;
// this runs them around a session's frames.
// Where the window's sound goes: the sound device, or with `audioOut` a WAV file in step
// with the game's frames; `hrtf` places it with head-related filters.
struct FaceSound {
    std::optional<std::string> audioOut;
    bool hrtf = false;
};

class DesktopFace {
public:
    using Sound = FaceSound;

    // Whether a display is there to open a window on (X11 or Wayland).
    static bool DisplayAvailable();

    // Starts opening the window while the caller reads the game's data (Play and PlayScript
    // take it over); nothing else may use SDL's video meanwhile.
    static void OpenWindowAhead();
    // Plays until the window closes or the game quits, frames following the wall clock.
    // Returns 0, or 2 when no window could be opened (said on `err`).
    static int Play(GameSession& session, std::ostream& out, std::ostream& err, const Sound& sound = {});
    // Runs a scenario script in the window, frames of exactly 1/60 s, with `shot NAME`
    // writing what the window shows to shotsDir/NAME.png. Exit codes as ScenarioRunner's.
    static int PlayScript(GameSession& session, std::istream& script, const std::string& shotsDir, std::ostream& out,
                          std::ostream& err, const Sound& sound = {});
    // Whether NAME is fit for a picture's file name: letters, digits, '-', '_' and '.', not
    // starting with '.'; so a script can never write outside its folder.
    static bool ValidShotName(const std::string& name);
    // The controls a press of pause or back presses (`ui/desktop.json`'s escapePresses),
    // for the scripts' keys and pad buttons in headless runs too. A file that cannot be
    // used gives none, with an error line.
    static std::vector<std::string> EscapePresses();
};

}  // namespace rr
