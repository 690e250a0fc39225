#include "app/HeadlessDemo.hpp"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "app/LevelChecker.hpp"
#include "app/RunObserver.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/Level.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle_kit/Autopilot.hpp"
#include "profile/GameManager.hpp"
#include "profile/S_AllLevels.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {
namespace {

constexpr const char* kPlayOperation = "MainMenu.PlayLevel";
constexpr int kFirstLevel = 0;

// Follows the game frame by frame and tells what changed since the frame before.
class Narrator {
public:
    enum class Outcome { Running, Finished, Failed };

    Narrator(GameSession& session, std::ostream& out) : session_(session), out_(out) {}

    void Say(const std::string& what) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "[%6.1f s] ", session_.Seconds());
        out_ << stamp << what << std::endl;
    }

    Outcome Look() {
        World& world = *session_.GetWorld();
        LookAtLog();
        LookAtScenes(world);
        Outcome outcome = Outcome::Running;
        if (Gameplay* gameplay = Gameplay::Instance) outcome = LookAtRun(world, *gameplay);
        LookAtProfile();
        return outcome;
    }

    bool AtMenu() const {
        World& world = *session_.GetWorld();
        return world.SceneByBuildIndex(BuildIndex::kMainMenu) && !world.SceneByBuildIndex(BuildIndex::kLoading);
    }

private:
    // The player sees none of the log; what went wrong is worth telling all the same.
    void LookAtLog() {
        for (const LogLine& line : Log::TakeLines())
            if (line.level != LogLevel::Info) Say(std::string("log: ") + Log::LevelName(line.level) + ": " + line.text);
    }

    void LookAtScenes(World& world) {
        std::map<int, std::string> now;
        for (Scene* scene : world.LoadedScenes()) now[scene->BuildIndex()] = scene->Name();
        for (const auto& [index, name] : scenes_)
            if (!now.count(index)) Say("scene unloaded: " + name);
        for (const auto& [index, name] : now)
            if (!scenes_.count(index)) Say("scene loaded: " + name + " (build index " + std::to_string(index) + ")");
        scenes_ = std::move(now);
    }

    void LookAtProfile() {
        if (GameManager* manager = GameManager::Instance) {
            const int cash = manager->Cash();
            if (cash_ && cash != *cash_)
                Say("reward: " + std::string(cash > *cash_ ? "+" : "-") + GameManager::FormatCash(std::abs(cash - *cash_)) +
                    " cash, " + GameManager::FormatCash(cash) + " in the bank");
            cash_ = cash;
        }
        const S_AllLevels* levels = S_AllLevels::Instance();
        if (!levels) return;
        const int unlocked = levels->PP_UnlockedLevels();
        if (unlocked_ && unlocked > *unlocked_) Say("unlocked: LEVEL " + std::to_string(unlocked));
        unlocked_ = unlocked;
        const int stars = levels->TotalStarsEarned(kFirstLevel);
        if (stars_ && stars != *stars_) Say("stars: " + std::to_string(stars) + " of 3 on LEVEL 1");
        stars_ = stars;
    }

    Outcome LookAtRun(World& world, Gameplay& gameplay) {
        if (gameplay.LevelAccepted() && !announced_) {
            announced_ = true;
            const Text* number = gameplay.levelNumberText.Get();
            Say("the gameplay screen shows " + (number ? number->text : std::string("?")));
        }
        // Under the loading screen the countdown has not begun; nobody sees its first digit yet.
        if (!world.SceneByBuildIndex(BuildIndex::kLoading)) LookAtCountdown(gameplay);
        StuntCar* car = gameplay.playerCar.Get();
        if (car) LookAtCar(gameplay, *car);
        if (gameplay.missionCompleted && !finished_) {
            finished_ = true;
            const Text* time = gameplay.MissionRewardTimeText.Get();
            Say("FINISH: the car crossed the line, time " + (time ? time->text : std::string("?")));
        }
        if (Shown(world, "OneMoreChancePanel") && !oneMoreChance_) Say("panel: ONE MORE CHANCE");
        oneMoreChance_ = Shown(world, "OneMoreChancePanel");
        if (Shown(world, "RespawnPlayerAdPanel") && !respawnOffer_)
            Say("panel: CONTINUE? (watch a video for one more life, or let the offer run out)");
        respawnOffer_ = Shown(world, "RespawnPlayerAdPanel");
        if (gameplay.MissionFailedShown()) {
            const Text* reason = gameplay.MissionFailReasonText.Get();
            Say("panel: LEVEL FAILED (" + (reason ? reason->text : std::string("?")) + ")");
            return Outcome::Failed;
        }
        if (finished_ && gameplay.ShowingInGamePanel) {
            Say("panel: an offer stands in front of the completion panel");
            return Outcome::Finished;
        }
        if (finished_ && Shown(world, "MissionCompletePanel")) {
            Say("panel: LEVEL COMPLETE, reward " + TextOf(gameplay.MissionRewardText) + ", time " +
                TextOf(gameplay.MissionRewardTimeText) + ", total " + TextOf(gameplay.MissionRewardTotalReward));
            return Outcome::Finished;
        }
        return Outcome::Running;
    }

    void LookAtCountdown(Gameplay& gameplay) {
        const Image* image = gameplay.levelStartCountdownImage.Get();
        if (!image || !image->Obj().ActiveInHierarchy() || driving_) return;
        const int shown = static_cast<int>(gameplay.currentTime);
        if (shown == countdown_) return;
        countdown_ = shown;
        Say(shown > 0 ? "countdown: " + std::to_string(shown) : std::string("countdown: GO"));
    }

    void LookAtCar(Gameplay& gameplay, StuntCar& car) {
        // The run lets go of the car at the end of the countdown and again at each respawn
        // (which comes before the wreck's own end: the car stays marked wrecked a moment longer).
        const bool free = !car.Body().IsKinematic() && !gameplay.gamePaused && !gameplay.RunOver();
        if (free && !driving_ && Level::Instance) {
            driving_ = true;
            Drive(car, *Level::Instance);
            Say("driving: the autopilot has the wheel, " + std::to_string(Level::Instance->LevelTime) +
                " s on the clock, " + Lives(gameplay));
        } else if (free && wrecked_ && Level::Instance) {
            wrecked_ = false;
            Drive(car, *Level::Instance);
            Say("respawned at the start, " + Lives(gameplay) + " left");
        }
        if (RunObserver* seen = observer_.Get()) {
            for (; flightsTold_ < seen->flights.size(); ++flightsTold_) {
                const double seconds = seen->flights[flightsTold_].seconds;
                if (seconds < LevelChecker::kJumpSeconds) continue;  // a hop, not a jump
                char text[64];
                std::snprintf(text, sizeof text, "jump: %.1f s in the air", seconds);
                Say(text);
            }
        }
        if (car.IsCarDestroyed && !destroyed_) {
            wrecked_ = true;
            Say("WRECKED: " + WreckCause());
        }
        destroyed_ = car.IsCarDestroyed;
    }

    // A fresh autopilot from the start of the route (after a respawn the car is back at
    // the spawn point) and a fresh observer to tell its jumps.
    void Drive(StuntCar& car, const Level& level) {
        if (level.route.empty()) {
            Say("the level has no route for the autopilot; the car stands still");
            return;
        }
        car.SetAutopilot(std::make_shared<Autopilot>(level.route));
        if (!observer_.Get()) observer_ = Weak<RunObserver>(&car.Obj().AddComponent<RunObserver>(car));
    }

    std::string WreckCause() const {
        const RunObserver* seen = observer_.Get();
        if (seen && !seen->entries.empty()) {
            const std::string& tag = seen->entries.back().tag;
            if (tag == "Hurdle") return "the car hit a hurdle";
            if (tag == "Respawner") return "the car fell off the track";
        }
        return "the car is in pieces";
    }

    static std::string Lives(const Gameplay& gameplay) {
        const int lives = gameplay.RemainingLives();
        return std::to_string(lives) + (lives == 1 ? " life" : " lives");
    }
    static bool Shown(World& world, const char* panel) {
        const SceneObject* object = world.FindObject(panel);
        return object && object->ActiveInHierarchy();
    }
    static std::string TextOf(const Weak<Text>& text) { return text.Get() ? text.Get()->text : "?"; }

    GameSession& session_;
    std::ostream& out_;
    std::map<int, std::string> scenes_;
    std::optional<int> cash_, unlocked_, stars_;
    Weak<RunObserver> observer_;
    size_t flightsTold_ = 0;
    int countdown_ = -1;
    bool announced_ = false, driving_ = false, wrecked_ = false, destroyed_ = false, finished_ = false;
    bool oneMoreChance_ = false, respawnOffer_ = false;
};

// As the main menu's play button: the first level, through the loader with its loading
// screen and rectangle banner, no interstitial.
bool PressPlay(Narrator& narrator) {
    if (Operations::Has(kPlayOperation)) {
        narrator.Say("main menu: PLAY");
        const OpResult pressed = Operations::Call(kPlayOperation);
        if (pressed) return true;
        narrator.Say("the menu's play button failed (" + pressed.message() + ")");
        return false;
    }
    if (!LoadingManager::Instance || !S_AllLevels::Instance()) {
        narrator.Say("there is no scene loader to start a level with");
        return false;
    }
    narrator.Say("main menu: PLAY (LEVEL 1)");
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(kFirstLevel);
    LoadingManager::Instance->LoadScene(BuildIndex::kGameplay, true, true, false);
    return true;
}

}  // namespace

int HeadlessDemo::Run(GameSession& session, std::optional<double> seconds, std::ostream& out) {
    out << "Ramp Rush: no window here, so the autopilot plays the first level headless" << std::endl;
    Log::SetEcho(false);
    Log::TakeLines();
    session.Boot();
    Narrator narrator(session, out);
    const double limit = seconds.value_or(kSafetyLimit);
    auto frame = [&] {
        session.Frame();
        return narrator.Look();
    };
    narrator.Look();
    while (!narrator.AtMenu() && session.Seconds() < limit && !Application::QuitRequested()) frame();
    if (!narrator.AtMenu()) {
        narrator.Say(seconds ? "stopped before the menu came up, as asked" : "the game did not reach its menu");
        return seconds ? 0 : 1;
    }
    if (!PressPlay(narrator)) return 1;
    while (session.Seconds() < limit && !Application::QuitRequested()) {
        switch (frame()) {
            case Narrator::Outcome::Finished:
                narrator.Say("demo over: LEVEL 1 finished");
                return 0;
            case Narrator::Outcome::Failed:
                narrator.Say("demo over: LEVEL 1 was not finished");
                return 1;
            case Narrator::Outcome::Running:
                break;
        }
    }
    if (Application::QuitRequested()) {
        narrator.Say("the game quit");
        return 0;
    }
    narrator.Say(seconds ? "stopped after " + std::to_string(static_cast<int>(*seconds)) + " s, as asked"
                         : "demo over: the level did not end");
    return seconds ? 0 : 1;
}

}  // namespace rr
