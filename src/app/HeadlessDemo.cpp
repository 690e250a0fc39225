/*
 * Plays the first level with no window and turns the world's state into lines of text. Each look
 * compares the running game with flags and values remembered from earlier frames, so a line is
 * written when something changes rather than on each frame. Run waits for the menu, presses play
 * and then keeps looking until the run ends, and the same Look is passed to both waiting steps.
 * The outcome that Look returns carries the end of the run back to the shared narrator.
 */
#include "app/HeadlessDemo.hpp"

#include <memory>
#include <ostream>
#include <string>

#include "app/DemoNarrator.hpp"
#include "app/RunObserver.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/Level.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle_kit/Autopilot.hpp"
#include "profile/S_AllLevels.hpp"
#include "scenes/WorldBuilder.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {
namespace {

constexpr const char* kPlayOperation = "MainMenu.PlayLevel";
constexpr int kFirstLevel = 0;

// Follows the current edition's run frame by frame and tells what changed since the frame
// before; what both editions tell alike is the shared narrator's.
class Narrator {
public:
    using Outcome = DemoNarrator::Outcome;

    // The shared narrator is held by reference and has to outlive this object; Run declares it
    // first for that reason.
    explicit Narrator(DemoNarrator& tell) : tell_(tell) {}

    void Say(const std::string& what) { tell_.Say(what); }

    // Works with no gameplay scene up as well: the outcome then stays Running, while cash,
    // unlocked levels and stars are still looked at. They come after the run, so a reward is told
    // below the finish that earned it when both show in one frame.
    Outcome Look() {
        World& world = tell_.GetWorld();
        tell_.LookAtGame();
        Outcome outcome = Outcome::Running;
        if (Gameplay* gameplay = Gameplay::Instance) outcome = LookAtRun(world, *gameplay);
        tell_.LookAtCash();
        LookAtProgress();
        return outcome;
    }

    // The loading scene can still be up while the menu's scene is already there, so the menu
    // counts as reached once the loading scene is gone too.
    bool AtMenu() const {
        World& world = tell_.GetWorld();
        return world.SceneByBuildIndex(BuildIndex::kMainMenu) && !world.SceneByBuildIndex(BuildIndex::kLoading);
    }

private:
    void LookAtProgress() {
        const S_AllLevels* levels = S_AllLevels::Instance();
        if (!levels) return;
        tell_.TellUnlocked(levels->PP_UnlockedLevels());
        const int stars = levels->TotalStarsEarned(kFirstLevel);
        // The first look only records the count. Stars already in the save file are not told as
        // newly earned; going from 0 to 3 afterwards gives "stars: 3 of 3 on LEVEL 1".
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
        // Crossing the line is told once but does not end the run here. The outcome waits for a
        // panel below, which may come many frames later.
        if (gameplay.missionCompleted && !finished_) {
            finished_ = true;
            const Text* time = gameplay.MissionRewardTimeText.Get();
            Say("FINISH: the car crossed the line, time " + (time ? time->text : std::string("?")));
        }
        // The flag follows the panel instead of latching, so a panel that closes and opens again
        // is told again.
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
        // An offer in front of the completion panel ends the demo as finished, since nobody is
        // here to dismiss it.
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
        // Once the car has been let go this stays silent for the rest of the run, respawns
        // included.
        if (!image || !image->Obj().ActiveInHierarchy() || driving_) return;
        // The cast drops the fraction: 2.7 shows as 2, and 0.4 becomes 0, which is told as GO.
        // Frames that give the same digit say nothing.
        const int shown = static_cast<int>(gameplay.currentTime);
        if (shown == countdown_) return;
        countdown_ = shown;
        Say(shown > 0 ? "countdown: " + std::to_string(shown) : std::string("countdown: GO"));
    }

    void LookAtCar(Gameplay& gameplay, StuntCar& car) {
        // The run lets go of the car at the end of the countdown and again at each respawn
        // (which comes before the wreck's own end: the car stays marked wrecked a moment longer).
        const bool free = !car.Body().IsKinematic() && !gameplay.gamePaused && !gameplay.RunOver();
        // The first release is told apart from later ones by driving_, which never goes back to
        // false. Each later release counts as a respawn only if a wreck was told before it.
        if (free && !driving_ && Level::Instance) {
            driving_ = true;
            Drive(car, *Level::Instance);
            Say("driving: the autopilot has the wheel, " + std::to_string(Level::Instance->LevelTime) +
                " s on the clock, " + Lives(gameplay));
        } else if (free && wrecked_ && Level::Instance) {
            // Cleared at once, because IsCarDestroyed may still be true here; deriving this from
            // that flag would tell the same respawn on frame after frame.
            wrecked_ = false;
            Drive(car, *Level::Instance);
            Say("respawned at the start, " + Lives(gameplay) + " left");
        }
        if (RunObserver* seen = observer_.Get()) tell_.TellJumps(*seen);
        // Only the change from whole to destroyed counts, so one wreck gives one line however long
        // the car stays marked.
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
        // An autopilot used before the wreck would carry on from its old waypoint, while the car
        // is back at the start.
        car.SetAutopilot(std::make_shared<Autopilot>(level.route));
        // A living observer is kept across respawns, so one car never carries two; a new one is
        // added only when the old one has gone.
        if (!observer_.Get()) observer_ = Weak<RunObserver>(&car.Obj().AddComponent<RunObserver>(car));
    }

    // Only the newest entry decides. With no entry, or a last one of another tag, the general
    // wording is used.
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
    static bool Shown(World& world, const char* panel) { return DemoNarrator::Shown(world, panel); }
    static std::string TextOf(const Weak<Text>& text) { return DemoNarrator::TextOf(text.Get()); }

    DemoNarrator& tell_;
    std::optional<int> stars_;
    Weak<RunObserver> observer_;
    // No digit of the countdown equals -1, so the first one shown is always told.
    int countdown_ = -1;
    bool announced_ = false, driving_ = false, wrecked_ = false, destroyed_ = false, finished_ = false;
    bool oneMoreChance_ = false, respawnOffer_ = false;
};

// As the main menu's play button: the first level, through the loader with its loading
// screen and rectangle banner, no interstitial.
bool PressPlay(Narrator& narrator) {
    // The menu's own operation is preferred. The direct path below serves only when it is not
    // registered; if it is there but fails, the demo gives up instead of trying the other way.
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
    // The level is chosen before the load starts, because the gameplay scene is brought in for the
    // current level number.
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(kFirstLevel);
    LoadingManager::Instance->LoadScene(BuildIndex::kGameplay, true, true, false);
    return true;
}

}  // namespace

int HeadlessDemo::Run(GameSession& session, std::optional<double> seconds, std::ostream& out) {
    // Nothing is drawn here: the terrain round the track, which nothing stands on, is left out.
    WorldBuilder::SetDrawnPartsBuilt(false);
    DemoNarrator tell(session, out, seconds, kSafetyLimit);
    tell.Begin("Ramp Rush: no window here, so the autopilot plays the first level headless");
    Narrator narrator(tell);
    const DemoNarrator::Look look = [&] { return narrator.Look(); };
    narrator.Look();
    if (!tell.FrameUntil([&] { return narrator.AtMenu(); }, look)) return tell.StoppedBefore("its menu");
    // A press that fails has already said why, so only the exit status is left to give.
    if (!PressPlay(narrator)) return 1;
    return tell.PlayToTheEnd(look, "LEVEL 1");
}

}  // namespace rr
