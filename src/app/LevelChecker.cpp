/*
 * Drives levels with the autopilot and judges each drive by the time it took. Prepare has to
 * succeed first: it fills the build table and the list of level files, in which level n sits at
 * index n - 1. A check then starts its own session on an in-memory save, reaches the menu, loads
 * the level and watches an observer on the car until one of several endings. The flights recorded
 * on the way are matched with the level file to count jumps. Run spreads the checks over threads
 * and prints the reports in level order, folding them into one exit status.
 */
#include "app/LevelChecker.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>

#include "ads/AdsManager.hpp"
#include "app/ClassicLevelDrive.hpp"
#include "app/GameSession.hpp"
#include "classic_run/AllGameLevelsInfo.hpp"
#include "level_run/CarEffects.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/Horizon.hpp"
#include "level_run/Level.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingDetails.hpp"
#include "loading/LoadingManager.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/Input.hpp"
#include "platform/vehicle_kit/Autopilot.hpp"
#include "platform/vehicle_kit/CarWheel.hpp"
#include "platform/vehicle_kit/ChaseCamera.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"
#include "profile/S_AllCars.hpp"
#include "profile/S_AllLevels.hpp"
#include "profile/S_MyResources.hpp"
#include "scenes/ClassicBuild.hpp"
#include "scenes/GameBuild.hpp"
#include "scenes/SceneryClearance.hpp"
#include "scenes/TrackLayout.hpp"
#include "scenes/WorldBuilder.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {

// One decimal is enough for the report lines: 41.23 is written "41.2".
std::string LevelChecker::OneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string LevelChecker::Place(glm::vec3 p) {
    // Adding 0 turns a rounded -0 into 0: "(0, -0, -73)" reads as a different place.
    auto whole = [](float v) { return std::round(static_cast<double>(v)) + 0.0; };
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f)", whole(p.x), whole(p.y), whole(p.z));
    return text;
}

namespace {

using Checker = LevelChecker;

bool AtMenu(World& world) {
    return world.SceneByBuildIndex(BuildIndex::kMainMenu) && !world.SceneByBuildIndex(BuildIndex::kLoading);
}

// Nobody watches a checker's drive: the cameras following the car, the wheel models turning
// with it, the car's effects (whose spark probes alone were a tenth of a drive), the particles
// and the horizon kept round the camera only cost time, and nothing the run decides reads them.
template <class T>
void LeaveOut(World& world) {
    for (T* component : world.FindComponents<T>(true)) component->SetEnabled(false);
}

// A single pass over the components that exist now: anything created later stays enabled. It is
// therefore called once the level and its car are up.
void LeaveOutWhatIsOnlySeen(World& world) {
    LeaveOut<ChaseCamera>(world);
    LeaveOut<CinematicCamera>(world);
    LeaveOut<CarWheel>(world);
    LeaveOut<CarEffects>(world);
    LeaveOut<ParticleSystem>(world);
    LeaveOut<Horizon>(world);
}

// Why the run stopped, when it stopped for a reason other than the finish.
std::string WreckReason(const RunObserver& observer, const StuntCar& car) {
    // Searched from the newest entry back, passing over other tags. A hurdle touched at 12 s
    // followed by a fall at 14 s is reported as the fall. With neither tag, the observer's clock
    // and the car's present position are used.
    for (auto it = observer.entries.rbegin(); it != observer.entries.rend(); ++it) {
        if (it->tag == "Respawner") return "fell off the track at " + Checker::OneDecimal(it->time) + " s near " + Checker::Place(it->position);
        if (it->tag == "Hurdle") return "hit a hurdle at " + Checker::OneDecimal(it->time) + " s near " + Checker::Place(it->position);
    }
    return "the car was wrecked at " + Checker::OneDecimal(observer.Seconds()) + " s near " +
           Checker::Place(car.Obj().Position());
}

}  // namespace

bool LevelChecker::Result::Passed() const {
    // For a level of 60 s the drive must take no more than about 54 s: 53 passes, while 55 is
    // finished but not passed.
    return finished && seconds <= static_cast<double>(levelTime) * (1.0 - kLeastShareLeft);
}

// Tells whether the drive finished, not whether it passed; a finish with too little time left
// reads like any other here, and Print adds the reason.
std::string LevelChecker::Result::Line() const {
    const std::string head = "level " + std::to_string(level) + ": ";
    if (!finished) return head + "NOT finished: " + why;
    return head + "finished in " + OneDecimal(seconds) + " s of " + std::to_string(levelTime) + " s";
}

double LevelChecker::Result::ShareUsed() const {
    // A level time of zero gives 0 instead of a division by zero.
    return finished && levelTime > 0 ? seconds / levelTime : 0.0;
}

// Moving things are already part of the plain counts, which gives them their double weight: 3
// hurdles, 1 of them moving, and 2 still obstacles make 3 + 1 + 2 + 0 = 6.
int LevelChecker::Facts::Hazards() const { return hurdles + movingHurdles + obstacles + movingObstacles; }

LevelChecker::Facts LevelChecker::Facts::Of(const LevelFile& level) {
    Facts facts;
    // The level's general width stands only when the track has no road piece at all.
    facts.narrowest = level.width;
    bool first = true;
    for (const LevelFile::Piece& piece : level.track) {
        for (const LevelFile::Thing& t : piece.hurdles) {
            ++facts.hurdles;
            if (t.motion) ++facts.movingHurdles;
        }
        for (const LevelFile::Thing& t : piece.obstacles) {
            ++facts.obstacles;
            if (t.motion) ++facts.movingObstacles;
        }
        facts.props += static_cast<int>(piece.props.size());
        if (piece.checkpoint) ++facts.checkpoints;
        if (piece.kind == LevelFile::PieceKind::Gap) {
            ++facts.gaps;
            facts.longestGap = std::max(facts.longestGap, static_cast<double>(piece.length));
            // A gap has no road, so its width must not count as the narrowest. Its hurdles,
            // obstacles, props and checkpoint were counted above.
            continue;
        }
        // The first road piece replaces the starting value instead of being compared with it: with
        // a level width of 12 and pieces of 14 and 16, the answer is 14, not 12.
        facts.narrowest = first ? piece.width : std::min(facts.narrowest, static_cast<double>(piece.width));
        first = false;
    }
    return facts;
}

std::string LevelChecker::Report::Detail() const {
    std::string jumps = std::to_string(result.jumps) + (result.jumps == 1 ? " jump" : " jumps") + " over gaps";
    // Gives, for example, "2 jumps over gaps (0.8 s, 1.3 s)". The longest flight after it covers
    // all flights, so it can be long even when no jump was counted.
    if (!result.jumpSeconds.empty()) {
        jumps += " (";
        for (size_t i = 0; i < result.jumpSeconds.size(); ++i)
            jumps += (i ? ", " : "") + OneDecimal(result.jumpSeconds[i]) + " s";
        jumps += ")";
    }
    std::string text = "  " + jumps + ", longest flight " + OneDecimal(result.longestAir) + " s\n";
    text += "  " + std::to_string(facts.hurdles) + " hurdles (" + std::to_string(facts.movingHurdles) + " moving), " +
            std::to_string(facts.obstacles) + " obstacles (" + std::to_string(facts.movingObstacles) + " moving), " +
            std::to_string(facts.gaps) + " gaps (longest " + OneDecimal(facts.longestGap) + " m), narrowest road " +
            OneDecimal(facts.narrowest) + " m, " + std::to_string(facts.props) + " props\n";
    if (result.finished)
        text += "  " + std::to_string(static_cast<int>(std::lround(result.ShareUsed() * 100))) + " % of the time used\n";
    if (facts.checkpoints > 0)
        text += "  " + std::to_string(facts.checkpoints) + " checkpoints" +
                (result.finished ? ", every one taken in order\n" : "\n");
    if (result.jumps == 0) text += "  no real jump: no flight of " + OneDecimal(kJumpSeconds) + " s or more over a gap\n";
    return text;
}

LevelChecker::LevelChecker(Options options) : options_(std::move(options)) {}

bool LevelChecker::BootToMenu(GameSession& session, double frameSeconds) {
    session.Boot();
    // The limit is in frames, so 1200 of them are 20 s at 1/60 s each. The menu is looked for
    // before each frame, and once more after the loop because the last frame may have brought it
    // up.
    for (int i = 0; i < kBootFrameLimit; ++i) {
        if (AtMenu(*session.GetWorld())) return true;
        session.Frame({}, frameSeconds);
    }
    return AtMenu(*session.GetWorld());
}

bool LevelChecker::Prepare(std::string& error) {
    // The classic build is made once here, so a data file it cannot use is one line before
    // any drive rather than one under every level.
    GameSession probe({options_.argv0, std::string(":memory:"), options_.assetsDir,
                       options_.classic ? std::function<BuildTable()>(ClassicBuild) : nullptr, true, false});
    // Comes before the loads below, since preparing the session is what finds the assets folder.
    // The probe is never booted, and its in-memory save leaves the player's file alone.
    if (!probe.Prepare(error)) return false;
    if (options_.classic) return PrepareClassic(error);
    try {
        build_ = GameBuild();
        levels_ = LevelFile::LoadAll();
    } catch (const AssetError& e) {
        // Only asset errors become the one-line message; another kind of exception passes on to
        // the caller.
        error = e.what();
        return false;
    }
    return true;
}

// Levels are appended in catalog order from 1, which keeps level n at index n - 1. After a failure
// the list may hold the levels read so far, so it is not to be used.
bool LevelChecker::PrepareClassic(std::string& error) {
    try {
        const auto catalog = Assets::Load<AllGameLevelsInfo>(AllGameLevelsInfo::kAssetType);
        if (!catalog) {
            error = Assets::ResourcePath(AllGameLevelsInfo::kAssetType) + ": there is no classic level catalog";
            return false;
        }
        for (int n = 1; n <= catalog->TotalLevels(); ++n) {
            levels_.push_back(LevelFile::LoadClassic(*catalog->LevelPrefab(n)));
        }
    } catch (const AssetError& e) {
        error = e.what();
        return false;
    }
    return true;
}

int LevelChecker::LevelCount() const {
    if (options_.classic) return static_cast<int>(levels_.size());
    // Levels are taken to fill the build table from kFirstLevel to its end. The lower bound keeps
    // an empty table, as before Prepare, from giving a negative count.
    return std::max(0, static_cast<int>(build_.size()) - BuildIndex::kFirstLevel);
}

LevelChecker::Result LevelChecker::Check(int level) {
    if (options_.classic) {
        const size_t i = static_cast<size_t>(level - 1);
        // The checked access throws for a level outside the list, 0 included, because level - 1
        // then wraps to a huge index. That makes the plain indexing after the drive valid.
        const int checkpoints = static_cast<int>(levels_.at(i).CheckpointPieces().size());
        Result result = ClassicLevelDrive::Drive(options_, level, checkpoints);
        CountJumps(levels_[i], result);
        return result;
    }
    // The session's build function captures this copy, so each session is given a table of its own
    // even when several checks run at once.
    const BuildTable build = build_;
    GameSession session({options_.argv0, std::string(":memory:"), options_.assetsDir, [build] { return build; }, true,
                         false});
    std::string error;
    if (!session.Prepare(error)) {
        // A failure to start is returned as an unfinished drive, so it is reported like any other
        // level and the remaining ones still run.
        Result failed;
        failed.level = level;
        failed.why = error;
        return failed;
    }
    if (!BootToMenu(session, options_.frameSeconds)) {
        Result failed;
        failed.level = level;
        failed.why = "the game did not reach its menu";
        return failed;
    }
    Result result = Drive(session, level, options_.frameSeconds);
    // A level in the build with no matching file keeps its flights, but its jump count stays 0.
    if (level >= 1 && level <= static_cast<int>(levels_.size())) CountJumps(levels_[static_cast<size_t>(level - 1)], result);
    return result;
}

// Expects a session already at its menu and leaves it wherever the drive ended. Each way out fills
// either the finish time or `why`.
LevelChecker::Result LevelChecker::Drive(GameSession& session, int level, double frameSeconds,
                                         const std::function<void()>& onFrame) {
    Result result;
    result.level = level;
    auto frame = [&] {
        session.Frame({}, frameSeconds);
        if (onFrame) onFrame();
    };
    if (!LoadingManager::Instance) {
        result.why = "there is no scene loader to bring the level in";
        return result;
    }
    // The profile counts levels from 0 and the checker from 1: level 3 is stored as 2.
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(level - 1);
    // No key or pad steers the drive, and the focus's search of every menu control each
    // frame of the countdown was a tenth of a drive.
    session.SetMenuFocusSettled(false);
    // The terrain round the track is only ever drawn (nothing stands or collides on it), and
    // a checker's drive never is: its tiles were a fifth of a short level's drive.
    WorldBuilder::SetDrawnPartsBuilt(false);
    // The level number and the builder's switch are set before this call, so that they are in
    // place when the gameplay scene is made.
    LoadingManager::Instance->LoadScene(BuildIndex::kGameplay, false, false, false);

    // The countdown: wait until the run controller lets the car go.
    StuntCar* car = nullptr;
    for (int i = 0; i < kStartFrameLimit && !car; ++i) {
        frame();
        Gameplay* gameplay = Gameplay::Instance;
        // A run that fails during the countdown will not release its car, so waiting out the
        // remaining frames is pointless; car stays null and the reason is chosen below.
        if (gameplay && gameplay->MissionFailedShown()) break;
        StuntCar* candidate = gameplay ? gameplay->playerCar.Get() : nullptr;
        // A car can exist while the countdown still holds it. Its body ceasing to be kinematic is
        // the sign of release, and it counts only with an accepted level to read the route from.
        if (candidate && gameplay->LevelAccepted() && Level::Instance && !candidate->Body().IsKinematic())
            car = candidate;
    }
    if (!car) {
        result.why = Gameplay::Instance && Gameplay::Instance->LevelAccepted()
                         ? "the countdown never released the car"
                         : "the level did not start (is it in the build?)";
        return result;
    }
    Level& levelData = *Level::Instance;
    result.levelTime = levelData.LevelTime;
    if (levelData.route.empty()) {
        result.why = "the level has no route for the autopilot";
        return result;
    }
    // Added only after the release, so the observer's clock leaves out the loading and the
    // countdown.
    auto& observer = car->Obj().AddComponent<RunObserver>(*car);
    // The observer belongs to the car's object and goes when that does, so the loop asks this weak
    // handle each frame instead of keeping the reference.
    Weak<RunObserver> watch(&observer);
    auto pilot = std::make_shared<Autopilot>(levelData.route);
    car->SetAutopilot(pilot);
    LeaveOutWhatIsOnlySeen(*session.GetWorld());

    // A level of 60 s is given up at 90 s on the observer's clock. This ends a drive for which
    // neither a finish nor a failure panel ever comes.
    const double limit = result.levelTime + kOvertime;
    for (;;) {
        frame();
        RunObserver* seen = watch.Get();
        Gameplay* gameplay = Gameplay::Instance;
        // Has to come before any use of `car`, a plain pointer: once the observer is gone, the car
        // may be gone as well.
        if (!seen || !gameplay) {
            result.why = "the level ended before its finish";
            return result;
        }
        // Copied every frame, so the result holds the latest figures whichever ending comes next.
        result.physicsSteps = seen->steps;
        result.flights = seen->flights;
        result.longestAir = seen->LongestFlight();
        // The finish is tested before the wreck, so a car that crosses the line and breaks up
        // within the same frame has finished.
        if (gameplay->missionCompleted) {
            for (const RunObserver::Entry& e : seen->entries)
                if (e.tag == "Finish") result.seconds = e.time;
            // The time noted at the finish line is preferred; the clock read after the frame
            // serves only when no such entry gave a time above zero.
            if (result.seconds <= 0.0) result.seconds = seen->Seconds();
            result.finished = true;
            return result;
        }
        if (car->IsCarDestroyed) {
            result.why = WreckReason(*seen, *car);
            return result;
        }
        if (gameplay->MissionFailedShown()) {
            // The waypoint index counts from 0, so index 4 on a route of 20 reads "waypoint 5 of
            // 20".
            result.why = "the time ran out " + Place(car->Obj().Position()) + ", heading for waypoint " +
                         std::to_string(pilot->NextWaypoint() + 1) + " of " + std::to_string(pilot->Route().size());
            return result;
        }
        if (seen->Seconds() > limit) {
            result.why = "still driving after " + OneDecimal(limit) + " s, near " + Place(car->Obj().Position());
            return result;
        }
    }
}

void LevelChecker::CountJumps(const LevelFile& file, Result& r) {
    // A jump is a long enough flight that carried the car over a gap: some of it lies over one.
    const TrackLayout layout(file);
    auto overGap = [&](glm::vec3 p) {
        return file.track[static_cast<size_t>(layout.NearestPiece(p))].kind == LevelFile::PieceKind::Gap;
    };
    // Starts from nothing, so counting again for the same result does not add up.
    r.jumps = 0;
    r.jumpSeconds.clear();
    for (const RunObserver::Flight& f : r.flights) {
        // Both conditions must hold. A flight of 0.3 s over a gap is too short, and 0.9 s off a
        // ramp with road beneath is no jump, but 0.7 s with a single path point nearest a gap
        // piece is one. An empty path never counts.
        if (f.seconds < kJumpSeconds || std::none_of(f.path.begin(), f.path.end(), overGap)) continue;
        ++r.jumps;
        r.jumpSeconds.push_back(f.seconds);
    }
}

LevelChecker::Report LevelChecker::CheckInDetail(int level) {
    Report report;
    report.result = Check(level);
    if (level >= 1 && level <= static_cast<int>(levels_.size())) {
        // Facts and scenery problems come from the level file alone, so they are given even when
        // the drive failed.
        report.facts = Facts::Of(levels_[static_cast<size_t>(level - 1)]);
        report.onRoad = SceneryClearance::Problems(levels_[static_cast<size_t>(level - 1)]);
    }
    return report;
}

int LevelChecker::Run(std::optional<int> level, std::ostream& out, std::ostream& err, bool verbose) {
    const int count = LevelCount();
    if (level && (*level < 1 || *level > count)) {
        err << "ramprush: there is no level " << *level << " (the build has " << count << ")\n";
        return 2;
    }
    // A chosen level is both first and last, as 4 and 4; with none chosen the range is 1 to the
    // count.
    const int first = level.value_or(1), last = level.value_or(count);
    int status = 0;
    CheckAll(first, last, ThreadsFor(last - first + 1),
             [&](const Report& report) { Print(report, out, err, verbose, status); });
    return status;
}

int LevelChecker::ThreadsFor(int levels) const {
    const int wanted = options_.threads > 0 ? options_.threads
                                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The core count can be reported as 0, hence the minimum of 1 above. Here 16 wanted threads
    // for 10 levels become 10, and the upper bound is at least 1 so that the clamp stays valid for
    // an empty range.
    return std::clamp(wanted, 1, std::max(1, levels));
}

void LevelChecker::Print(const Report& report, std::ostream& out, std::ostream& err, bool verbose, int& status) const {
    const Result& result = report.result;
    // Flushed line by line, so each level shows as soon as its report is handed over.
    out << result.Line() << std::endl;
    if (verbose) out << report.Detail() << std::flush;
    for (const std::string& problem : report.onRoad) {
        err << "level " << result.level << ": " << problem << "\n";
        // Something standing on the road fails the check even if the drive passed. The status is
        // only ever raised, so a later good level cannot hide an earlier bad one.
        status = 1;
    }
    if (result.Passed()) return;
    status = 1;
    if (result.finished)
        err << "level " << result.level << ": less than " << static_cast<int>(kLeastShareLeft * 100)
            << " % of the time was left\n";
}

void LevelChecker::CheckAll(int first, int last, int threads, const std::function<void(const Report&)>& done) {
    const int count = last - first + 1;
    // With one thread the drives run on the caller's own thread, and each report is handed over
    // before the next drive starts.
    if (threads <= 1) {
        for (int n = first; n <= last; ++n) done(CheckInDetail(n));
        return;
    }
    std::vector<std::optional<Report>> reports(static_cast<size_t>(count));
    std::mutex mutex;
    std::condition_variable arrived;
    std::atomic<int> next{0};
    // Each worker's thread has its own engine state, so its worlds never meet another's.
    auto work = [&] {
        // Taking the old value and adding one is a single atomic step, so no two workers drive the
        // same level, and a worker that finishes early takes the next one.
        for (int i = next++; i < count; i = next++) {
            Report report = CheckInDetail(first + i);
            // Taken after the drive, so the lock covers only the storing of the report and drives
            // do not wait for each other.
            std::lock_guard lock(mutex);
            reports[static_cast<size_t>(i)] = std::move(report);
            arrived.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < std::min(threads, count); ++t) workers.emplace_back(work);
    for (int i = 0; i < count; ++i) {
        std::unique_lock lock(mutex);
        // The condition is tested before sleeping and after every wake-up, so a report that came
        // early is not missed. If level 3 is done before level 1, it stays in its slot until its
        // turn.
        arrived.wait(lock, [&] { return reports[static_cast<size_t>(i)].has_value(); });
        const Report report = std::move(*reports[static_cast<size_t>(i)]);
        // Released before the callback, so slow printing does not hold up workers storing reports.
        // The callback always runs on the caller's thread, so it needs no lock of its own.
        lock.unlock();
        done(report);
    }
    // The workers use this function's locals by reference, and destroying a thread that was not
    // joined would end the program.
    for (std::thread& worker : workers) worker.join();
}

}  // namespace rr
