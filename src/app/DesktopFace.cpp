#include "app/DesktopFace.hpp"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>

#include "app/AudioRender.hpp"
#include "app/MixSnapshotReader.hpp"
#include "app/ScenarioRunner.hpp"
#include "desktop/DesktopInput.hpp"
#include "desktop/DesktopView.hpp"
#include "desktop/SoundOutput.hpp"
#include "loading/BuildIndex.hpp"
#include "platform/sound/AudioClip.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/DisplaySettings.hpp"
#include "platform/sound/AudioSource.hpp"

namespace rr {
namespace {

using WallClock = std::chrono::steady_clock;

// A frame longer than this (a stall, a dragged window) counts as this long.
constexpr double kLongestFrame = 0.1;

// Set (to anything) in the environment, the window quits once it has shown its first frame
// of the main menu that a player can use, saying so on a line: how the start-up is timed.
constexpr const char* kQuitAtMenu = "RAMPRUSH_QUIT_AT_MENU";

bool QuitAtMenuAsked() {
    const char* value = std::getenv(kQuitAtMenu);
    return value && *value;
}

// The main menu is in and the loading screen over it gone: a click now reaches the menu.
// The classic edition's build is too short to have the main menu there: never for it.
bool MenuInteractive(const World& world) {
    return world.SceneCountInBuild() >= BuildIndex::kFirstLevel && world.SceneByBuildIndex(BuildIndex::kMainMenu) &&
           !world.SceneByBuildIndex(BuildIndex::kLoading);
}

struct DesktopSettings {
    int frameRate = 60;
    std::vector<std::string> escapePresses;
};

DesktopSettings ReadSettings() {
    DesktopSettings settings;
    const std::string path = (AssetPaths::Root() / "ui" / "desktop.json").string();
    const std::optional<nlohmann::json> json = Assets::ReadJsonFileIfThere(path);
    if (!json) return settings;
    JsonReader reader(*json, path);
    reader.AllowOnly({"_about", "frameRate", "escapePresses", "firstFocus", "focusSkips"});
    if (reader.Has("firstFocus")) reader.Strings("firstFocus");  // read by the menu focus; checked here
    if (reader.Has("focusSkips")) reader.Strings("focusSkips");
    settings.frameRate = reader.Int("frameRate", 60, 10, 1000);
    settings.escapePresses = reader.Has("escapePresses") ? reader.Strings("escapePresses") : std::vector<std::string>{};
    return settings;
}

// Everything the window needs for one run: the view, the input, the sound and the settings.
struct Face {
    DesktopView view;
    DesktopInput input;
    SoundOutput sound;
    AudioRender render;  // instead of the device, with --audio-out
    MixSnapshotReader snapshot;
    // The sound device opening beside the first frames (it can take a tenth of a second);
    // the sound is handed over once it is open. Gone before `sound` is.
    std::future<std::pair<bool, std::string>> soundOpening;
    // Head-related filters as the player last chose them on the Display screen, until applied.
    std::optional<bool> hrtfChoice;
    DesktopSettings settings;
    float lastDelta = 1.0f / 60.0f;
    int appliedDisplay = -1;
    bool menuShown = false;  // a frame of the usable main menu has been presented

    // While the window is up the game runs on a desktop, which opens store pages on the web.
    ~Face() { Application::SetOnDesktop(false); }

    // `soundBeside`: the sound device opens on a thread of its own while the game starts;
    // otherwise (scripted runs, which must go the same way every time) before Open returns.
    bool Open(std::ostream& err, const DesktopFace::Sound& choice, bool soundBeside) {
        Application::SetOnDesktop(true);
        try {
            settings = ReadSettings();
        } catch (const AssetError& e) {
            err << "ramprush: " << e.what() << "\n";
            return false;
        }
        input.escapePresses = settings.escapePresses;
        input.keysToOverlay = true;
        std::string error;
        if (!view.Open(AssetPaths::Root().string(), error)) {
            err << "ramprush: " << error << "\n";
            return false;
        }
        input.OpenPads((AssetPaths::Root() / "settings" / "gamecontrollerdb.txt").string());
        if (choice.audioOut) {
            if (!render.Open(*choice.audioOut, choice.hrtf, error)) {
                err << "ramprush: " << error << "\n";
                return false;
            }
            return true;
        }
        if (!soundBeside) {
            std::string note;
            // Clips are synthesised as they start only where they can be heard.
            AudioClip::SetPrepareOnPlay(sound.Open(choice.hrtf, note));
            if (!note.empty()) Log::Info("Sound: " + note);
            return true;
        }
        soundOpening = std::async(std::launch::async, [this, hrtf = choice.hrtf] {
            std::string note;
            const bool open = sound.Open(hrtf, note);
            return std::make_pair(open, note);
        });
        return true;
    }

    // Whether the sound device has finished opening (said in the log when it has).
    bool SoundOpened() {
        if (!soundOpening.valid()) return true;
        using namespace std::chrono_literals;
        if (soundOpening.wait_for(0s) != std::future_status::ready) return false;
        const auto [open, note] = soundOpening.get();
        AudioClip::SetPrepareOnPlay(open);
        if (!note.empty()) Log::Info("Sound: " + note);
        return true;
    }

    // The player's display settings, at start and whenever the Display screen saves them.
    void ApplyDisplay() {
        if (DisplaySettings::Revision() == appliedDisplay) return;
        appliedDisplay = DisplaySettings::Revision();
        const DisplaySettings display = DisplaySettings::Load();
        view.Window().SetFullScreen(display.fullScreen);
        view.Window().SetVsync(display.vsync);
        view.SetRenderScale(display.renderScale);
        view.SetFpsCounter(display.fpsCounter);
        // `--quality` holds for its run, until the player picks a preset on the Display screen.
        if (!QualitySettings::Current().chosenForRun || appliedDisplay > 0)
            QualitySettings::Current().preset = display.quality;
        // Likewise `--hrtf`; the player's choice is heard at once.
        if (appliedDisplay > 0) hrtfChoice = display.hrtf;
    }

    void ApplyHrtf() {
        if (!hrtfChoice) return;
        sound.SetHrtf(*hrtfChoice);
        hrtfChoice.reset();
    }

    // The sound file's last samples are written out, or the failure said.
    bool Close(std::ostream& err) {
        std::string error;
        if (render.Close(error)) return true;
        err << "ramprush: " << error << "\n";
        return false;
    }

    // Attached as the world's drawing step: after the frame's hooks, before its end.
    void DrawStep(World& world) {
        ApplyDisplay();
        if (render.IsOpen()) {
            render.Frame(world, Time::UnscaledDeltaTime());
        } else if (SoundOpened()) {
            ApplyHrtf();
            const MixSnapshot now = snapshot.Read(world);
            sound.Sync(now, snapshot.Classic());
        }
        const bool menu = MenuInteractive(world);
        view.Draw(world, input.Pressed(), lastDelta);
        view.Present();
        menuShown = menuShown || menu;
    }

    void Attach(World& world) {
        world.SetDrawHook([this, &world] { DrawStep(world); });
    }
};

// `tap X Y`: the mouse pressed for a frame at window pixel (X, Y), then released, as a
// player's click (the ad overlay first, then the game's widgets). Keys and pad buttons are
// the scenario runner's own `key` and `pad`, which press through this window's input.
void AddInputCommands(ScenarioRunner& runner, GameSession& session, Face& face) {
    runner.UseInput(face.input);
    runner.AddCommand("tap", [&](const std::vector<ScriptWord>& args) -> std::string {
        if (args.size() != 2) return "usage: tap X Y";
        const auto x = ScriptLine::ParseNumber(args[0].text), y = ScriptLine::ParseNumber(args[1].text);
        if (!x || !y) return "tap needs two numbers (window pixels), got \"" + args[0].text + " " + args[1].text + "\"";
        const glm::vec2 at{static_cast<float>(*x), static_cast<float>(*y)};
        session.Frame([&] { face.input.PressAt(face.view, at); });
        session.Frame([&] { face.input.ReleaseAt(at); });
        return {};
    });
}

// The boot's first frames need no picture: they run, as the wall clock goes, while the
// window is still opening, up to the main menu.
void RunWhileTheWindowOpens(GameSession& session, const World& world) {
    auto last = WallClock::now();
    while (DesktopWindow::OpeningAhead() && !MenuInteractive(world)) {
        const auto now = WallClock::now();
        const double delta = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
        last = now;
        session.Frame({}, delta > 0.0 ? delta : GameSession::kFrameSeconds);
        AudioSource::TakeStartedEffects();
    }
}

}  // namespace

std::vector<std::string> DesktopFace::EscapePresses() {
    try {
        return ReadSettings().escapePresses;
    } catch (const AssetError& e) {
        Log::Error(e.what());
        return {};
    }
}

void DesktopFace::OpenWindowAhead() { DesktopWindow::OpenAhead(DesktopView::kTitle); }

bool DesktopFace::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool DesktopFace::ValidShotName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

int DesktopFace::Play(GameSession& session, std::ostream& out, std::ostream& err, const Sound& sound) {
    Face face;
    Application::SetOnDesktop(true);
    // The scenes built before the window is up are built at the player's quality preset too.
    if (!QualitySettings::Current().chosenForRun) QualitySettings::Current().preset = DisplaySettings::Load().quality;
    session.Boot();
    World* world = session.GetWorld();
    // A sound file being written hears every frame, from the first: it waits for the window.
    if (!sound.audioOut) RunWhileTheWindowOpens(session, *world);
    if (!face.Open(err, sound, true)) return 2;
    out << "Ramp Rush: playing in a window (F11 full screen, Esc pause, C camera)" << std::endl;
    face.Attach(*world);
    const double frame = 1.0 / face.settings.frameRate;
    const bool quitAtMenu = QuitAtMenuAsked();
    auto last = WallClock::now();
    auto next = last;
    bool quit = false;
    while (!quit && !Application::QuitRequested()) {
        if (quitAtMenu && face.menuShown) {
            out << "Ramp Rush: the main menu is up" << std::endl;
            break;
        }
        const auto now = WallClock::now();
        const double delta = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
        last = now;
        face.lastDelta = float(delta);
        session.Frame([&] { quit = face.input.Pump(face.view, world, true).quit; }, delta > 0.0 ? delta : frame);
        // The names of started effects are kept for scripts' `state`; a player's run reads
        // none, so they must not pile up over an evening of play.
        AudioSource::TakeStartedEffects();
        // Xvfb and some drivers refuse vsync: hold the frame rate ourselves.
        if (!face.view.Window().VsyncOn()) {
            next += std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(frame));
            const auto after = WallClock::now();
            if (next < after - std::chrono::milliseconds(100)) next = after;  // fell far behind: start afresh
            std::this_thread::sleep_until(next);
        }
    }
    world->SetDrawHook({});
    return face.Close(err) ? 0 : 2;
}

int DesktopFace::PlayScript(GameSession& session, std::istream& script, const std::string& shotsDir,
                            std::ostream& out, std::ostream& err, const Sound& sound) {
    Face face;
    if (!face.Open(err, sound, false)) return ScenarioRunner::kUsage;
    std::error_code ec;
    std::filesystem::create_directories(shotsDir, ec);
    if (ec) {
        err << "ramprush: cannot make the folder " << shotsDir << ": " << ec.message() << "\n";
        return ScenarioRunner::kUsage;
    }
    bool closed = false;
    ScenarioRunner runner(session, out, err);
    // A scripted run takes no player input, but the window still answers being closed.
    runner.AddCommand("shot", [&](const std::vector<ScriptWord>& args) -> std::string {
        if (args.size() != 1) return "usage: shot NAME";
        const std::string& name = args[0].text;
        if (!ValidShotName(name)) return "shot needs a NAME of letters, digits, '-', '_' and '.', got \"" + name + "\"";
        World* world = session.GetWorld();
        face.view.Draw(*world, face.input.Pressed(), float(GameSession::kFrameSeconds));
        std::string error;
        const std::string path = (std::filesystem::path(shotsDir) / (name + ".png")).string();
        if (!face.view.SavePng(path, error)) return error;
        face.view.Present();
        return {};
    });
    AddInputCommands(runner, session, face);
    session.SetOnBoot([&](World& world) {
        world.SetDrawHook([&] {
            if (face.input.Pump(face.view, &world, false).quit) closed = true;
            face.DrawStep(world);
        });
    });
    const int status = runner.Run(script);
    if (World* world = session.GetWorld()) world->SetDrawHook({});
    if (closed) Log::Info("The window was closed during the script");
    if (!face.Close(err) && status == 0) return ScenarioRunner::kUsage;
    return status;
}

}  // namespace rr
