#include "app/ClassicLevelDrive.hpp"

#include <memory>

#include "classic_run/AllGameCarsInfo.hpp"
#include "classic_run/LevelHandler.hpp"
#include "level_run/TrackVolume.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/vehicle_kit/Autopilot.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"
#include "scenes/ClassicLevelTemplates.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {
namespace {

// Past the clock, a drive that has neither finished nor failed is given up.
constexpr double kOvertime = 30.0;

using Checker = LevelChecker;

// The checkpoint's number from its object's name ("Checkpoint3": 3), 0 when it has none.
int CheckpointNumber(const std::string& name) {
    constexpr std::string_view kPrefix = "Checkpoint";
    if (!name.starts_with(kPrefix)) return 0;
    try {
        return std::stoi(name.substr(kPrefix.size()));
    } catch (const std::exception&) {
        return 0;
    }
}

// How the drive ended, once it has: the entry that ended it, or none while it goes on.
const RunObserver::Entry* Ending(const RunObserver& seen) {
    for (const RunObserver::Entry& e : seen.entries)
        if (e.tag == TrackVolume::kFinishTag || e.tag == TrackVolume::kRespawnerTag || e.tag == TrackVolume::kHurdleTag)
            return &e;
    return nullptr;
}

void Judge(const RunObserver::Entry& end, const RunObserver& seen, int checkpoints, LevelChecker::Result& result) {
    if (end.tag == TrackVolume::kRespawnerTag) {
        result.why = "fell off the track at " + Checker::OneDecimal(end.time) + " s near " + Checker::Place(end.position);
        return;
    }
    if (end.tag == TrackVolume::kHurdleTag) {
        result.why = "hit a hurdle at " + Checker::OneDecimal(end.time) + " s near " + Checker::Place(end.position);
        return;
    }
    if (auto fault = ClassicLevelDrive::CheckpointFault(seen.entries, checkpoints)) {
        result.why = *fault + " (reached the finish at " + Checker::OneDecimal(end.time) + " s)";
        return;
    }
    result.finished = true;
    result.seconds = end.time;
    for (const RunObserver::Entry& e : seen.entries)
        if (e.tag == TrackVolume::kCheckpointTag &&
            CheckpointNumber(e.name) == static_cast<int>(result.checkpointSeconds.size()) + 1)
            result.checkpointSeconds.push_back(e.time);
}

}  // namespace

std::optional<std::string> ClassicLevelDrive::CheckpointFault(const std::vector<RunObserver::Entry>& entries, int count) {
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
    if (next <= count) return "missed checkpoint " + std::to_string(next);
    return std::nullopt;
}

LevelChecker::Result ClassicLevelDrive::Drive(int number, const LevelFile& level, const std::string& templateName,
                                              double frameSeconds) {
    LevelChecker::Result result;
    result.level = number;
    result.levelTime = kClockSeconds;
    // A world of its own on a state of its own, so drives on several threads never meet.
    auto state = EngineState::Create();
    EngineState::Scope scope(*state);
    PreferenceStore::Open(":memory:");
    World world(BuildTable{});
    world.SetPhysics(std::make_unique<PhysicsWorld>());
    world.CreateScene("ClassicGameplay");
    TemplateLibrary::Register(templateName, ClassicLevelTemplates::MakeTemplate(std::make_shared<const LevelFile>(level)));
    world.Instantiate(*TemplateLibrary::Find(templateName), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    LevelHandler* handler = LevelHandler::Instance;
    SceneObject* start = handler ? handler->LevelStartSpawner.Get() : nullptr;
    if (!start || handler->route.empty()) {
        result.why = "the level has no start spawner or no route for the autopilot";
        return result;
    }
    CarController& car = VehicleSceneManager::SpawnPlayerVehicle(
        StuntCar::MakeTemplate(AllGameCarsInfo::Instance()->CurrentCarPrefab()), start->Position(), start->Rotation());
    auto& observer = car.Obj().AddComponent<RunObserver>(car);
    car.SetAutopilot(std::make_shared<Autopilot>(handler->route));
    const int checkpoints = static_cast<int>(level.CheckpointPieces().size());
    const double limit = kClockSeconds + kOvertime;
    while (observer.Seconds() <= limit) {
        world.Tick(frameSeconds);
        if (const RunObserver::Entry* end = Ending(observer)) {
            Judge(*end, observer, checkpoints, result);
            break;
        }
    }
    if (result.why.empty() && !result.finished)
        result.why = "still driving after " + Checker::OneDecimal(limit) + " s, near " + Checker::Place(car.Obj().Position());
    result.physicsSteps = observer.steps;
    result.flights = observer.flights;
    result.longestAir = observer.LongestFlight();
    return result;
}

}  // namespace rr
