#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>

#include "app/GameSession.hpp"

namespace rr {

class RunObserver;
class Text;

// What both editions' headless demos tell alike, frame by frame: each line stamped with the
// game's time, the log's warnings and errors (the player sees no log, but what went wrong is
// worth telling), the scenes coming and going, the cash, the level the run unlocks and the
// jumps of the watched car. It also runs the frames: up to a moment of the demo, and on to
// the end of the level run with the lines that close the demo.
class DemoNarrator {
public:
    enum class Outcome { Running, Finished, Failed };
    // Looks at the game after a frame and tells what changed; says how the run stands.
    using Look = std::function<Outcome()>;

    // `seconds`: how long the caller asked the demo to run, or none for as long as it takes
    // (at most `safetyLimit` of the game's time).
    DemoNarrator(GameSession& session, std::ostream& out, std::optional<double> seconds, double safetyLimit);

    // Prints the demo's headline, keeps the log's lines for the narration instead of
    // echoing them, and boots the game.
    void Begin(const std::string& headline);
    void Say(const std::string& what);

    // The log and the scenes, since the frame before.
    void LookAtGame();
    // The cash, since the frame before (told after the run's own lines of the frame: the
    // finish comes before its reward).
    void LookAtCash();
    // "unlocked: LEVEL n" whenever the highest unlocked level rises.
    void TellUnlocked(int unlocked);
    // The watched car's finished flights that were not told yet (hops too short to count as
    // a jump are left out).
    void TellJumps(const RunObserver& seen);

    // Runs frames, looking after each, until `done` holds, the run ends, the time is up or
    // the game quits; whether `done` held.
    bool FrameUntil(const std::function<bool()>& done, const Look& look);
    // When `FrameUntil` fell short of `what` ("its menu"): says so and gives the demo's exit status (0
    // when the caller's seconds ran out first, as asked).
    int StoppedBefore(const std::string& what);
    // Runs frames until the level run ends (or the time is up, or the game quits), says how
    // the demo ended and gives its exit status: 0 when `level` was finished, 1 when not.
    int PlayToTheEnd(const Look& look, const std::string& level);

    bool TimeIsUp() const;
    World& GetWorld() const { return *session_.GetWorld(); }
    GameSession& Session() const { return session_; }

    // Whether the object named `name` is shown.
    static bool Shown(World& world, const char* name);
    // The text of the label on the object named `name`, "?" when there is none.
    static std::string TextOn(World& world, const char* name);
    static std::string TextOf(const Text* label);

private:
    void LookAtLog();
    void LookAtScenes();

    GameSession& session_;
    std::ostream& out_;
    std::optional<double> seconds_;
    double limit_;
    Outcome outcome_ = Outcome::Running;
    std::map<int, std::string> scenes_;
    std::optional<int> cash_, unlocked_;
    const RunObserver* jumpsOf_ = nullptr;
    size_t flightsTold_ = 0;
};

}  // namespace rr
