/*
 * Turns a running game into stamped lines of text by comparing what it sees after a frame with
 * what it remembered from the last look. The caller's Look callback picks which of the Tell and
 * LookAt methods run and returns how the run stands. FrameUntil drives the session and keeps that
 * outcome, which PlayToTheEnd turns into a closing line and exit status. Begin must come first,
 * since it boots the world that the scene checks read.
 */
#include "app/DemoNarrator.hpp"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/LevelChecker.hpp"
#include "app/RunObserver.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Text.hpp"
#include "profile/GameManager.hpp"

namespace rr {

DemoNarrator::DemoNarrator(GameSession& session, std::ostream& out, std::optional<double> seconds, double safetyLimit)
    : session_(session), out_(out), seconds_(seconds), limit_(seconds.value_or(safetyLimit)) {}

void DemoNarrator::Begin(const std::string& headline) {
    out_ << headline << std::endl;
    Log::SetEcho(false);
    // The result is dropped on purpose: lines gathered before the boot are not told as part of the
    // demo.
    Log::TakeLines();
    session_.Boot();
}

void DemoNarrator::Say(const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%6.1f s] ", session_.Seconds());
    out_ << stamp << what << std::endl;
}

void DemoNarrator::LookAtGame() {
    LookAtLog();
    LookAtScenes();
}

void DemoNarrator::LookAtLog() {
    for (const LogLine& line : Log::TakeLines())
        if (line.level != LogLevel::Info) Say(std::string("log: ") + Log::LevelName(line.level) + ": " + line.text);
}

// Compares two snapshots keyed by build index, so a scene that goes and comes back between two
// looks is not told.
void DemoNarrator::LookAtScenes() {
    std::map<int, std::string> now;
    for (Scene* scene : GetWorld().LoadedScenes()) now[scene->BuildIndex()] = scene->Name();
    for (const auto& [index, name] : scenes_)
        if (!now.count(index)) Say("scene unloaded: " + name);
    for (const auto& [index, name] : now)
        if (!scenes_.count(index)) Say("scene loaded: " + name + " (build index " + std::to_string(index) + ")");
    scenes_ = std::move(now);
}

void DemoNarrator::LookAtCash() {
    GameManager* manager = GameManager::Instance;
    if (!manager) return;
    const int cash = manager->Cash();
    // The first look only sets the baseline. Going from 500 to 350 gives "-" and the formatted
    // 150, as the sign is written apart from the amount.
    if (cash_ && cash != *cash_)
        Say("reward: " + std::string(cash > *cash_ ? "+" : "-") + GameManager::FormatCash(std::abs(cash - *cash_)) +
            " cash, " + GameManager::FormatCash(cash) + " in the bank");
    cash_ = cash;
}

void DemoNarrator::TellUnlocked(int unlocked) {
    // A rise from 2 to 4 gives one line, for level 4.
    if (unlocked_ && unlocked > *unlocked_) Say("unlocked: LEVEL " + std::to_string(unlocked));
    unlocked_ = unlocked;
}

void DemoNarrator::TellJumps(const RunObserver& seen) {
    // The count of flights told belongs to one observer, so another one starts again from its
    // first flight.
    if (&seen != jumpsOf_) {
        jumpsOf_ = &seen;
        flightsTold_ = 0;
    }
    for (; flightsTold_ < seen.flights.size(); ++flightsTold_) {
        const double seconds = seen.flights[flightsTold_].seconds;
        if (seconds < LevelChecker::kJumpSeconds) continue;
        char text[64];
        std::snprintf(text, sizeof text, "jump: %.1f s in the air", seconds);
        Say(text);
    }
}

bool DemoNarrator::TimeIsUp() const { return session_.Seconds() >= limit_ || Application::QuitRequested(); }

bool DemoNarrator::FrameUntil(const std::function<bool()>& done, const Look& look) {
    // `done` is tested before the time, so a condition that already holds succeeds without running
    // a frame. Once the run has ended, a later call runs none either.
    while (!done()) {
        if (outcome_ != Outcome::Running || TimeIsUp()) return false;
        session_.Frame();
        outcome_ = look();
    }
    return true;
}

int DemoNarrator::StoppedBefore(const std::string& what) {
    Say(seconds_ ? "stopped before " + what + " came up, as asked" : "the game did not reach " + what);
    return seconds_ ? 0 : 1;
}

int DemoNarrator::PlayToTheEnd(const Look& look, const std::string& level) {
    FrameUntil([] { return false; }, look);
    switch (outcome_) {
        case Outcome::Finished:
            Say("demo over: " + level + " finished");
            return 0;
        case Outcome::Failed:
            Say("demo over: " + level + " was not finished");
            return 1;
        case Outcome::Running:
            break;
    }
    // Still running here means the time ran out or the game quit; TimeIsUp covers both, so the
    // quit is told apart first.
    if (Application::QuitRequested()) {
        Say("the game quit");
        return 0;
    }
    Say(seconds_ ? "stopped after " + std::to_string(static_cast<int>(*seconds_)) + " s, as asked"
                 : "demo over: the level did not end");
    return seconds_ ? 0 : 1;
}

bool DemoNarrator::Shown(World& world, const char* name) {
    const SceneObject* object = world.FindObject(name);
    return object && object->ActiveInHierarchy();
}

std::string DemoNarrator::TextOn(World& world, const char* name) {
    SceneObject* object = world.FindObject(name);
    return TextOf(object ? object->GetComponent<Text>() : nullptr);
}

std::string DemoNarrator::TextOf(const Text* label) { return label ? label->text : "?"; }

}  // namespace rr
