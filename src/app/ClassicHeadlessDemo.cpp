#include "app/ClassicHeadlessDemo.hpp"

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "ads/AdsScenario.hpp"
#include "app/DemoNarrator.hpp"
#include "app/RunObserver.hpp"
#include "app/ScenarioWidgets.hpp"
#include "classic_run/AllGameLevelsInfo.hpp"
#include "classic_run/GamePlayMasterControl.hpp"
#include "classic_run/LevelHandler.hpp"
#include "level_run/TrackVolume.hpp"
#include "loading/BuildIndex.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle_kit/Autopilot.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "scenes/WorldBuilder.hpp"

namespace rr {
namespace {

using Outcome = DemoNarrator::Outcome;

constexpr const char* kDriveOperation = "LevelHandler.DriveWithAutopilot";
// The count's images, in the order they come, with what each says.
constexpr std::pair<const char*, const char*> kCountImages[] = {
    {"CountNumber3", "3"}, {"CountNumber2", "2"}, {"CountNumber1", "1"}, {"GoAnim", "GO"}};

// The route from the waypoint after the one nearest the car: after a second life the car
// stands at a checkpoint, and the way on starts there, not back at the start line.
std::vector<RoutePoint> RouteOnFrom(const std::vector<RoutePoint>& route, glm::vec3 position) {
    size_t nearest = 0;
    for (size_t i = 1; i < route.size(); ++i)
        if (glm::distance(route[i].position, position) < glm::distance(route[nearest].position, position)) nearest = i;
    const size_t from = nearest + 1 < route.size() ? nearest + 1 : nearest;
    return {route.begin() + static_cast<std::ptrdiff_t>(from), route.end()};
}

// Follows the classic edition frame by frame and tells what changed since the frame before;
// what both editions tell alike is the shared narrator's.
class ClassicNarrator {
public:
    explicit ClassicNarrator(DemoNarrator& tell) : tell_(tell) {}

    void Say(const std::string& what) { tell_.Say(what); }

    Outcome Look() {
        tell_.LookAtGame();
        LookAtInterstitial();
        Outcome outcome = Outcome::Running;
        if (GamePlayMasterControl* run = GamePlayMasterControl::instance) outcome = LookAtRun(*run);
        tell_.LookAtCash();
        if (const AllGameLevelsInfo* levels = AllGameLevelsInfo::Instance()) tell_.TellUnlocked(levels->PP_UnlockedLevels());
        return outcome;
    }

    bool AtPrivacyQuestion() const { return Shown("PrivacyPolicyPanel"); }
    bool AtHome() const {
        return World().SceneByBuildIndex(BuildIndex::Classic::kHome) && !Shown("LoadingsPanel") && Shown("MainPlayButton");
    }

    // Presses the button on the object named `button`, as a tap would; false, with a line
    // saying why, when it cannot be pressed.
    bool Press(const std::string& what, const std::string& button) {
        Say(what);
        const std::string error = ScenarioWidgets::Click(World(), button, [this](const std::function<void()>& press) {
            tell_.Session().Frame(press);
            Look();
        });
        if (error.empty()) return true;
        Say("the button " + button + " could not be pressed (" + error + ")");
        return false;
    }

private:
    rr::World& World() const { return tell_.GetWorld(); }
    bool Shown(const char* name) const { return DemoNarrator::Shown(World(), name); }
    std::string TextOn(const char* name) const { return DemoNarrator::TextOn(World(), name); }
    // The words on the button on the object named `name`.
    std::string ButtonText(const char* name) const {
        SceneObject* button = World().FindObject(name);
        SceneObject* words = button ? button->Find("Text") : nullptr;
        return DemoNarrator::TextOf(words ? words->GetComponent<Text>() : nullptr);
    }

    // The garage's PLAY may put an interstitial over the loading overlay; the player closes it.
    void LookAtInterstitial() {
        const bool showing = AdsScenario::State()["interstitial"]["showing"] == true;
        if (!showing) return;
        Say("ad: an interstitial over the loading overlay; the player closes it");
        AdsScenario::Close();
    }

    Outcome LookAtRun(GamePlayMasterControl& run) {
        if (!announced_) {
            announced_ = true;
            Say("the gameplay screen shows LEVEL " + TextOf(run.CurrentLevelText) + ", the intro camera on the car");
        }
        LookAtCount();
        if (run.IntroOver() && !driving_) TakeTheWheel(run);
        if (RunObserver* seen = observer_.Get()) {
            LookAtVolumes(run, *seen);
            tell_.TellJumps(*seen);
        }
        LookAtLadder(run);
        if (Shown("WrongWayText") && !wrongWay_) Say("notice: " + TextOn("WrongWayLabel"));
        wrongWay_ = Shown("WrongWayText");
        if (run.Completed() && !finished_) {
            finished_ = true;
            Say("FINISH: the car drove through the finish with " + TextOf(run.LevelTimerText) + " on the clock");
        }
        if (run.FailedShown()) {
            Say("panel: " + TextOn("MissionFailPanelTitle") + " (" + TextOn("FailedText") + ")");
            return Outcome::Failed;
        }
        if (finished_ && Shown("MissionCompletePanel")) {
            Say("panel: " + TextOn("MissionCompletePanelTitle") + ", " + TextOn("CompleteCashLabel") + " (" +
                ButtonText("NextLevelButton") + ", " + ButtonText("CompleteRestartButton") + ", " +
                ButtonText("CompleteHomeButton") + ")");
            return Outcome::Finished;
        }
        if (finished_ && (Shown("RateUsPanel") || Shown("CheckMoreCarsPanel"))) {
            Say("panel: a post-level panel stands in front of the complete panel");
            return Outcome::Finished;
        }
        return Outcome::Running;
    }

    void LookAtCount() {
        for (const auto& [image, says] : kCountImages) {
            if (!Shown(image) || told_ == image) continue;
            told_ = image;
            Say(std::string("count: ") + says);
        }
    }

    // The count is over and the car is the player's: the autopilot takes the wheel, and an
    // observer rides along to tell the checkpoints, hazards and jumps.
    void TakeTheWheel(GamePlayMasterControl& run) {
        driving_ = true;
        CarController* car = run.playersCar.Get();
        if (!car) {
            Say("the count is over, but there is no car to drive");
            return;
        }
        const OpResult taken = Operations::Call(kDriveOperation);
        if (!taken) {
            Say(std::string(kDriveOperation) + " failed (" + taken.message() + ")");
            return;
        }
        observer_ = Weak<RunObserver>(&car->Obj().AddComponent<RunObserver>(*car));
        Say(std::string("driving: ") + kDriveOperation + " puts the autopilot at the wheel, " +
            TextOf(run.LevelTimerText) + " on the clock");
    }

    void LookAtVolumes(GamePlayMasterControl& run, const RunObserver& seen) {
        for (; entriesTold_ < seen.entries.size(); ++entriesTold_) {
            const RunObserver::Entry& entry = seen.entries[entriesTold_];
            if (entry.tag == TrackVolume::kCheckpointTag) {
                Say("checkpoint: " + entry.name + " passed at " + TextOf(run.CarSpeedText) + " in gear " +
                    TextOf(run.CarGearText) + ", " + TextOf(run.LevelTimerText) + " on the clock");
            } else if (entry.tag == TrackVolume::kHurdleTag) {
                Say("HURDLE: the car hit " + entry.name + " and explodes");
            } else if (entry.tag == TrackVolume::kRespawnerTag) {
                Say("FELL: the car dropped into " + entry.name);
            }
        }
    }

    // The second life, the continue offer: told as they come and go. The demo takes no
    // video, so an offer runs out; the car is not stopped under the offer, but nobody
    // drives it on to the finish while the panel covers the road.
    void LookAtLadder(GamePlayMasterControl& run) {
        const bool secondLife = Shown("TakeOneMoreChance");
        if (secondLife && !secondLife_) Say("notice: " + TextOn("SecondLifeTitle") + " " + TextOn("SecondLifeText"));
        if (!secondLife && secondLife_) DriveOnAfterSecondLife(run);
        secondLife_ = secondLife;
        const bool offer = Shown("RespawnWatchAd");
        if (offer && !offer_) {
            Say("panel: " + TextOn("RespawnWatchAdTitle") + " " + TextOn("RespawnOfferText") + " (" +
                TextOn("RespawnTimer") + " s; the demo watches no video and lets go of the wheel)");
            if (CarController* car = run.playersCar.Get()) car->SetAutopilot(nullptr);
        }
        offer_ = offer;
    }

    void DriveOnAfterSecondLife(GamePlayMasterControl& run) {
        CarController* car = run.playersCar.Get();
        const LevelHandler* handler = LevelHandler::Instance;
        const SceneObject* spawn = handler ? handler->CurrentSpawnPoint.Get() : nullptr;
        if (!car || !handler || handler->route.empty()) return;
        car->SetAutopilot(std::make_shared<Autopilot>(RouteOnFrom(handler->route, car->Obj().Position())));
        Say("second life: the car is back at " + (spawn ? spawn->Name() : std::string("its spawn point")) +
            ", and the autopilot drives on");
    }

    static std::string TextOf(const Weak<Text>& label) { return DemoNarrator::TextOf(label.Get()); }

    DemoNarrator& tell_;
    Weak<RunObserver> observer_;
    size_t entriesTold_ = 0;
    std::string told_;
    bool announced_ = false, driving_ = false, finished_ = false;
    bool secondLife_ = false, offer_ = false, wrongWay_ = false;
};

}  // namespace

int ClassicHeadlessDemo::Run(GameSession& session, std::optional<double> seconds, std::ostream& out) {
    // Nothing is drawn here: the terrain round the track, which nothing stands on, is left out.
    WorldBuilder::SetDrawnPartsBuilt(false);
    DemoNarrator tell(session, out, seconds, kSafetyLimit);
    tell.Begin("Ramp Rush classic: no window here, so the autopilot plays classic level 1 headless");
    ClassicNarrator narrator(tell);
    const DemoNarrator::Look look = [&] { return narrator.Look(); };
    narrator.Look();
    if (!tell.FrameUntil([&] { return narrator.AtPrivacyQuestion() || narrator.AtHome(); }, look))
        return tell.StoppedBefore("its privacy question or its home");
    if (narrator.AtPrivacyQuestion() && !narrator.Press("privacy question: ACCEPT", "AcceptButton")) return 1;
    if (!tell.FrameUntil([&] { return narrator.AtHome(); }, look)) return tell.StoppedBefore("its home");
    if (!narrator.Press("home: PLAY", "MainPlayButton") || !narrator.Press("level list: LEVEL 1", "LevelButton1") ||
        !narrator.Press("garage: PLAY", "PlayButton"))
        return 1;
    return tell.PlayToTheEnd(look, "LEVEL 1");
}

}  // namespace rr
