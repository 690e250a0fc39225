/*
 * Takes one classic level from a fresh boot to a verdict in a fixed order: reach the home, start
 * the level, drive it. A stage relies on the state the one before left in the session, and the
 * first that fails puts its reason in result.why and ends the drive. Progress is read by polling:
 * after a session frame the code looks at the game's global instances again, since scene loads can
 * create or remove them. While driving, a RunObserver on the car records what it enters, and
 * checkpoint order and times are judged from that record.
 */
#include "app/ClassicLevelDrive.hpp"

#include "ads/AdsScenario.hpp"

#include "app/GameSession.hpp"
#include "classic_run/AllGameLevelsInfo.hpp"
#include "classic_run/GamePlayMasterControl.hpp"
#include "classic_run/LevelHandler.hpp"
#include "classic_run/PlayerCollider.hpp"
#include "level_run/TrackVolume.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingPanel.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "scenes/ClassicBuild.hpp"
#include "scenes/WorldBuilder.hpp"

namespace rr {
namespace {

using Checker = LevelChecker;

// The checkpoint's number from its object's name ("Checkpoint3": 3), 0 when it has none.
int CheckpointNumber(const std::string& name) {
    constexpr std::string_view kPrefix = "Checkpoint";
    if (!name.starts_with(kPrefix)) return 0;
    try {
        // stoi reads the leading digits and throws when there are none or the number is too large
        // for an int, so a bare "Checkpoint" ends up as 0. Checkpoints are counted from 1, so 0
        // matches no expected number.
        return std::stoi(name.substr(kPrefix.size()));
    } catch (const std::exception&) {
        return 0;
    }
}

const RunObserver::Entry* FirstEntry(const RunObserver& seen, std::string_view tag) {
    for (const RunObserver::Entry& e : seen.entries)
        if (e.tag == tag) return &e;
    return nullptr;
}

// "fell off the track at 20.7 s near (-1, -13, -262)": when and where the car entered the
// first volume tagged `tag`, or where it is now should the entry be missing.
std::string WhenAndWhere(const RunObserver& seen, std::string_view tag, const CarController& car) {
    const RunObserver::Entry* e = FirstEntry(seen, tag);
    return Checker::OneDecimal(e ? e->time : seen.Seconds()) + " s near " + Checker::Place(e ? e->position : car.Obj().Position());
}

// The home scene alone is not enough; the overlay must exist and be switched off as well. A
// missing panel or overlay counts as not there yet, so BootToHome goes on waiting.
bool AtHome(World& world) {
    const LoadingPanel* panel = LoadingPanel::instance;
    const SceneObject* overlay = panel ? panel->LoadingsPanel.Get() : nullptr;
    return world.SceneByBuildIndex(BuildIndex::Classic::kHome) && overlay && !overlay->ActiveSelf();
}

void Finish(const RunObserver& seen, int checkpoints, LevelChecker::Result& result) {
    const RunObserver::Entry* line = FirstEntry(seen, TrackVolume::kFinishTag);
    const double seconds = line ? line->time : seen.Seconds();
    if (auto fault = ClassicLevelDrive::CheckpointFault(seen.entries, checkpoints)) {
        result.why = *fault + " (reached the finish at " + Checker::OneDecimal(seconds) + " s)";
        return;
    }
    result.finished = true;
    result.seconds = seconds;
    // Keeps the first time of each checkpoint, so that index k holds checkpoint k + 1. With
    // entries 1, 1, 2 the first 1 matches size 0 + 1, the second is passed over because 2 is now
    // expected, and the 2 is kept.
    for (const RunObserver::Entry& e : seen.entries)
        if (e.tag == TrackVolume::kCheckpointTag &&
            CheckpointNumber(e.name) == static_cast<int>(result.checkpointSeconds.size()) + 1)
            result.checkpointSeconds.push_back(e.time);
}

// Why the drive is over, judged after a frame; empty while it goes on (or once it finished).
std::string Ending(const GamePlayMasterControl& run, const RunObserver& seen, const CarController& car, double limit) {
    // The order of the tests decides the wording when several hold after the same frame: a hurdle
    // hit or a fall is named as the cause before the general failed panel and the time limit are
    // looked at.
    const PlayerCollider* collider = PlayerCollider::Instance;
    if (collider && collider->HurdleHit) return "hit a hurdle at " + WhenAndWhere(seen, TrackVolume::kHurdleTag, car);
    if (run.SecondLifeUsed()) return "fell off the track at " + WhenAndWhere(seen, TrackVolume::kRespawnerTag, car);
    if (run.FailedShown())
        return "the level failed at " + Checker::OneDecimal(seen.Seconds()) + " s near " + Checker::Place(car.Obj().Position());
    if (seen.Seconds() > limit)
        return "still driving after " + Checker::OneDecimal(limit) + " s, near " + Checker::Place(car.Obj().Position());
    return {};
}

}  // namespace

std::optional<std::string> ClassicLevelDrive::CheckpointFault(const std::vector<RunObserver::Entry>& entries, int count) {
    // The lowest checkpoint not yet taken. A repeated or unnumbered one is below it and is
    // ignored, while a higher one proves a gap: entries 1, 3 give "missed checkpoint 2".
    int next = 1;
    for (const RunObserver::Entry& e : entries) {
        if (e.tag == TrackVolume::kFinishTag) break;
        if (e.tag != TrackVolume::kCheckpointTag) continue;
        const int number = CheckpointNumber(e.name);
        if (number == next) {
            ++next;
        } else if (number > next) {
            return "missed checkpoint " + std::to_string(next);
        }
    }
    // Catches those missing at the end: with count 3 and entries 1, 2, finish, next is still 3. A
    // level with no checkpoints passes, as 1 <= 0 is false.
    if (next <= count) return "missed checkpoint " + std::to_string(next);
    return std::nullopt;
}

LevelChecker::Result ClassicLevelDrive::Drive(const LevelChecker::Options& options, int number, int checkpoints) {
    LevelChecker::Result result;
    result.level = number;
    result.levelTime = kClockSeconds;
    // The build registers the level templates on this thread's engine state, where this
    // session's world runs: each session makes its own.
    GameSession session({options.argv0, std::string(":memory:"), options.assetsDir, ClassicBuild, true, false});
    std::string error;
    if (!session.Prepare(error)) {
        result.why = error;
        return result;
    }
    if (!BootToHome(session, options.frameSeconds)) {
        result.why = "the game did not reach its home";
        return result;
    }
    // As in the current edition's checker: a drive nobody sees needs no terrain tiles.
    WorldBuilder::SetDrawnPartsBuilt(false);
    if (auto why = StartLevel(session, number, options.frameSeconds)) {
        result.why = *why;
        return result;
    }
    DriveToTheEnd(session, checkpoints, options.frameSeconds, result);
    return result;
}

bool ClassicLevelDrive::BootToHome(GameSession& session, double frameSeconds) {
    session.Boot();
    bool accepted = false;
    for (int i = 0; i < LevelChecker::kBootFrameLimit; ++i) {
        session.Frame({}, frameSeconds);
        if (AtHome(*session.GetWorld())) return true;
        // A fresh save asks for the privacy acceptance before anything loads.
        LoadingPanel* panel = LoadingPanel::instance;
        if (panel && !accepted && LoadingPanel::PP_PrivacyPoliy() != LoadingPanel::kAccepted) {
            panel->AcceptPrivacyPolicy();
            accepted = true;
        }
    }
    return false;
}

std::optional<std::string> ClassicLevelDrive::StartLevel(GameSession& session, int number, double frameSeconds) {
    LoadingPanel* panel = LoadingPanel::instance;
    if (!panel) return "there is no loading panel to bring the level in";
    // The level number is set before the load is asked for, so the gameplay scene comes in with
    // the choice already made.
    AllGameLevelsInfo::Instance()->SetPP_CurrentLevelNumber(number);
    panel->ShowLoadingBeforeLevelStart();
    // Tells two meanings of a null run apart: before the gameplay scene is in it means keep
    // waiting, afterwards it means the level was left. It also picks the message when the frames
    // run out.
    bool placed = false;
    for (int i = 0; i < LevelChecker::kStartFrameLimit; ++i) {
        session.Frame({}, frameSeconds);
        // The interstitial that comes with the level holds the game until the player closes it.
        if (AdsScenario::State()["interstitial"]["showing"] == true) AdsScenario::Close();
        const GamePlayMasterControl* run = GamePlayMasterControl::instance;
        if (run && run->IntroOver()) return std::nullopt;
        if (run && run->FailedShown()) return "the level failed before its intro was over";
        if (run) placed = true;
        // The run goes back home when it has no level to place.
        if (placed && !run) return "the level did not start (the game went back to its home)";
    }
    return placed ? "the intro never handed the car over" : "the level did not start (is it in the catalog?)";
}

void ClassicLevelDrive::DriveToTheEnd(GameSession& session, int checkpoints, double frameSeconds,
                                      LevelChecker::Result& result) {
    // The instance is not tested here because StartLevel has just seen it non-null and no frame
    // has run since.
    CarController* car = GamePlayMasterControl::instance->playersCar.Get();
    if (!car) {
        result.why = "the intro handed over no car";
        return;
    }
    if (!LevelHandler::Instance || LevelHandler::Instance->route.empty()) {
        result.why = "the level has no route for the autopilot";
        return;
    }
    // Held weakly because a scene change during a frame can destroy the car and its observer; both
    // then read as null and the loop ends. The observer is attached before the autopilot starts,
    // so its record covers the drive from the first frame.
    Weak<CarController> driven(car);
    Weak<RunObserver> watch(&car->Obj().AddComponent<RunObserver>(*car));
    if (const OpResult called = Operations::Call("LevelHandler.DriveWithAutopilot"); !called) {
        result.why = "the autopilot could not take the car: " + called.message();
        return;
    }
    const double limit = kClockSeconds + kOvertime;
    for (;;) {
        session.Frame({}, frameSeconds);
        const GamePlayMasterControl* run = GamePlayMasterControl::instance;
        const RunObserver* seen = watch.Get();
        if (!run || !seen || !driven.Get()) {
            result.why = "the level ended before its finish";
            return;
        }
        // Copied before the verdict, so a failed drive also reports its steps and jumps up to the
        // last frame in which it was observed.
        result.physicsSteps = seen->steps;
        result.flights = seen->flights;
        result.longestAir = seen->LongestFlight();
        // Completion is asked first, so a run that is completed and past the limit (210 + 30 = 240
        // s) in the same frame goes to Finish.
        if (run->Completed()) {
            Finish(*seen, checkpoints, result);
            return;
        }
        result.why = Ending(*run, *seen, *driven.Get(), limit);
        if (!result.why.empty()) return;
    }
}

}  // namespace rr
