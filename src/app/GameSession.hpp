#pragma once

#include <memory>

#include "platform/document/SceneDocument.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/World.hpp"

namespace rr {

struct SessionOptions {
    std::string argv0;
    std::optional<std::string> prefsPath;  // default: the player's save file
    std::optional<std::string> assetsDir;
    // Made by Prepare, once the assets folder is known (level scenes come from data files).
    std::function<BuildTable()> makeBuild;
    bool headless = true;
    // Starts on the ad test screen instead of the build's first scene.
    bool adTestScreen = false;
};

// One run of the game: its data folders and save file, then the world once it boots.
// The save file is opened before boot so that scripts can set preferences first.
class GameSession {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit GameSession(SessionOptions options);
    ~GameSession();

    // Finds the assets, opens the save file and the analytics outbox, and makes the build.
    // On failure, `error` says in one line what is missing or which data file is wrong.
    bool Prepare(std::string& error);
    // Starts the world at the build's first scene.
    void Boot();
    bool Booted() const { return world_ != nullptr; }
    World* GetWorld() const { return world_.get(); }

    // One frame: input ages, `beforeTick` feeds this frame's input (a scripted click), then
    // the world ticks.
    // The desktop face passes the wall-clock time of its frame; scripts use fixed frames.
    void Frame(const std::function<void()>& beforeTick = {}, double realDelta = kFrameSeconds);
    void Frames(long count);
    // Runs at the start of every frame, before that frame's own input (held driving inputs).
    void SetEveryFrame(std::function<void()> hook) { everyFrame_ = std::move(hook); }
    // Runs once the world exists, before its first frame (a face attaches its drawing).
    void SetOnBoot(std::function<void(World&)> hook) { onBoot_ = std::move(hook); }
    // Whether frames settle the menu focus (they do unless told: a session that no key or
    // pad steers, a level checker's drive, has no use for it).
    void SetMenuFocusSettled(bool settled) { settleMenuFocus_ = settled; }
    // Real seconds since boot.
    double Seconds() const { return seconds_; }
    const std::string& PrefsPath() const { return prefsPath_; }

private:
    SessionOptions options_;
    std::unique_ptr<World> world_;
    std::optional<BuildTable> build_;
    std::shared_ptr<const SceneDocument> adTestScreen_;
    std::string prefsPath_;
    double seconds_ = 0.0;
    bool settleMenuFocus_ = true;
    std::function<void()> everyFrame_;
    std::function<void(World&)> onBoot_;
};

}  // namespace rr
