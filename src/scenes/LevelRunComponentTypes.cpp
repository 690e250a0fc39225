/*
 * Ties quoted names to C++ members for the components of a level run, its panels, effects, cars
 * and cameras, by chaining Field and Operation calls on ComponentTypes::Declare. The one public
 * entry, LevelRunComponentTypes::Declare, runs three file-local functions that split the
 * components into groups, and no type appears in more than one group. Nothing is returned or kept
 * here: the result is whatever ComponentTypes records. A member left out of these chains gets no
 * name through this code, even when other C++ code sets it directly.
 */
#include "scenes/LevelRunComponentTypes.hpp"

#include "audio/GlobalVolumeManager.hpp"
#include "level_run/DestructableWheels.hpp"
#include "level_run/FireworksScript.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/GameplayAnimationEvents.hpp"
#include "level_run/GameplayPanels.hpp"
#include "level_run/CarEffects.hpp"
#include "level_run/GameplayParticleSystems.hpp"
#include "level_run/InGamePanels.hpp"
#include "level_run/Level.hpp"
#include "level_run/LevelRunStarter.hpp"
#include "platform/document/ComponentTypes.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "vehicle/DesktopHud.hpp"
#include "vehicle/StuckCarRescue.hpp"
#include "vehicle/StuntCamera.hpp"
#include "vehicle/StuntCar.hpp"
#include "vehicle/StuntCinematicCamera.hpp"

namespace rr {

namespace {

// The member pointer and the quoted name are independent. Renaming a member stops this from
// compiling until the pointer is changed, but the string keeps its old text, so anything that
// looks a member up by that text depends on it staying put. Spellings such as
// RewardsNotAvailabalePanel and TrippleRewardButton match the members letter for letter.
void DeclareRunController() {
    // The chain is one statement that runs to the last operation, so a new entry goes before that
    // semicolon. Among the ad operations, the respawn ad has both a cancelled and a complete one,
    // while the triple reward and skip level ads have a complete one only.
    ComponentTypes::Declare<Gameplay>("Gameplay")
        .Field("MainPanel", &Gameplay::MainPanel)
        .Field("levelStartCountdownImage", &Gameplay::levelStartCountdownImage)
        .Field("levelTimerText", &Gameplay::levelTimerText)
        .Field("levelNumberText", &Gameplay::levelNumberText)
        .Field("NextMissionButton", &Gameplay::NextMissionButton)
        .Field("MissionFailReasonText", &Gameplay::MissionFailReasonText)
        .Field("RespawnTimerNew", &Gameplay::RespawnTimerNew)
        .Field("RespawnFillImage", &Gameplay::RespawnFillImage)
        .Field("RewardsNotAvailabalePanel", &Gameplay::RewardsNotAvailabalePanel)
        .Field("MissionRewardText", &Gameplay::MissionRewardText)
        .Field("MissionRewardTimeText", &Gameplay::MissionRewardTimeText)
        .Field("MissionRewardTotalReward", &Gameplay::MissionRewardTotalReward)
        .Field("TrippleRewardAdButtonText", &Gameplay::TrippleRewardAdButtonText)
        .Field("TrippledRewardText", &Gameplay::TrippledRewardText)
        .Field("TrippleRewardButton", &Gameplay::TrippleRewardButton)
        .Field("TrippleRewardBackground", &Gameplay::TrippleRewardBackground)
        .Field("StarParticles", &Gameplay::StarParticles)
        .Field("CheckMoreCarsPanels", &Gameplay::CheckMoreCarsPanels)
        .Field("animator", &Gameplay::animator)
        .Operation("StartLevel", &Gameplay::StartLevel)
        .Operation("Pause", &Gameplay::Pause)
        .Operation("Resume", &Gameplay::Resume)
        .Operation("Restart", &Gameplay::Restart)
        .Operation("MainMenu", &Gameplay::MainMenu)
        .Operation("NextMission", &Gameplay::NextMission)
        .Operation("ShowFadeEffect", &Gameplay::ShowFadeEffect)
        .Operation("RespawnPlayer", &Gameplay::RespawnPlayer)
        .Operation("TransformPlayerToCurrentCheckpoint", &Gameplay::TransformPlayerToCurrentCheckpoint)
        .Operation("PlayRespawnerAd", &Gameplay::PlayRespawnerAd)
        .Operation("OnRespawnAdCancelled", &Gameplay::OnRespawnAdCancelled)
        .Operation("OnRespawnAdComplete", &Gameplay::OnRespawnAdComplete)
        .Operation("MissionComplete", &Gameplay::MissionComplete)
        .Operation("ShowMissionCompletePanel", &Gameplay::ShowMissionCompletePanel)
        .Operation("PlayTrippleRewardAd", &Gameplay::PlayTrippleRewardAd)
        .Operation("OnTrippleRewardAdComplete", &Gameplay::OnTrippleRewardAdComplete)
        .Operation("PlaySkipLevelAd", &Gameplay::PlaySkipLevelAd)
        .Operation("OnSkipLevelAdComplete", &Gameplay::OnSkipLevelAdComplete)
        .Operation("CheckMoreCars", &Gameplay::CheckMoreCars)
        .Operation("CloseCheckMoreCarsPanel", &Gameplay::CloseCheckMoreCarsPanel);
}

void DeclarePanelsAndStarter() {
    ComponentTypes::Declare<GameplayPanels>("GameplayPanels")
        .Operation("Show", &GameplayPanels::Show)
        .Operation("Hide", &GameplayPanels::Hide);
    // PlaySFX is cast to the form that takes an int and returns void. Where a member name is
    // overloaded, its plain address does not tell a template which function is meant, so the cast
    // makes the choice and also fixes which signature is reached by name.
    ComponentTypes::Declare<GameplayAnimationEvents>("GameplayAnimationEvents")
        .Operation("OnPausePanelOpen", &GameplayAnimationEvents::OnPausePanelOpen)
        .Operation("OnMissionCompletePanelOpen", &GameplayAnimationEvents::OnMissionCompletePanelOpen)
        .Operation("OnFailPanelOpen", &GameplayAnimationEvents::OnFailPanelOpen)
        .Operation("OnPausePanelClose", &GameplayAnimationEvents::OnPausePanelClose)
        .Operation("PlaySFX", static_cast<void (GameplayAnimationEvents::*)(int)>(&GameplayAnimationEvents::PlaySFX));
    // Fields only, the reverse of the two types above: these members can be reached by name, but
    // no operation can.
    ComponentTypes::Declare<InGamePanels>("InGamePanels")
        .Field("ShowAllInGamePanels", &InGamePanels::ShowAllInGamePanels)
        .Field("TryNewCarIndex", &InGamePanels::TryNewCarIndex)
        .Field("RateUsIndex", &InGamePanels::RateUsIndex);
    // The chain is empty, so the type is declared by name while exposing no field and no
    // operation. The line still matters: without it the type would not be declared here at all.
    ComponentTypes::Declare<LevelRunStarter>("LevelRunStarter");
}

void DeclareEffectsAndVehicles() {
    ComponentTypes::Declare<GameplayParticleSystems>("GameplayParticleSystems")
        .Field("Fire", &GameplayParticleSystems::Fire)
        .Operation("PlayCarHitFire", &GameplayParticleSystems::PlayCarHitFire);
    ComponentTypes::Declare<CarEffects>("CarEffects")
        .Field("BoostFlame", &CarEffects::BoostFlame)
        .Field("LandingDust", &CarEffects::LandingDust)
        .Field("RailSparks", &CarEffects::RailSparks)
        .Field("WreckSmoke", &CarEffects::WreckSmoke)
        .Field("SkidMarks", &CarEffects::SkidMarks)
        .Field("SpeedStreaks", &CarEffects::SpeedStreaks);
    ComponentTypes::Declare<FireworksScript>("FireworksScript")
        .Field("fireworksObj", &FireworksScript::fireworksObj)
        .Operation("ActiveFireWorks", &FireworksScript::ActiveFireWorks);
    ComponentTypes::Declare<GlobalVolumeManager>("GlobalVolumeManager").Field("NosEffectVolume", &GlobalVolumeManager::NosEffectVolume);
    ComponentTypes::Declare<DestructableWheels>("DestructableWheels")
        .Operation("DestroyWheels", &DestructableWheels::DestroyWheels)
        .Operation("ResetWheels", &DestructableWheels::ResetWheels);
    // The level's figures, spawn points and route have no entries because BuildLevelObject in
    // LevelScene.cpp assigns them straight to the component. Only the autopilot operation is
    // named.
    ComponentTypes::Declare<Level>("Level").Operation("DriveWithAutopilot", &Level::DriveWithAutopilot);
    ComponentTypes::Declare<StuntCamera>("StuntCamera");
    ComponentTypes::Declare<StuntCinematicCamera>("StuntCinematicCamera")
        .Operation("SetCinematicCamera", &StuntCinematicCamera::SetCinematicCamera)
        .Operation("ChangeAnimation", &StuntCinematicCamera::ChangeAnimation);
    ComponentTypes::Declare<StuntCar>("StuntCar").Operation("DestroyCar", &StuntCar::DestroyCar);
    // Capitals differ from field to field because each string repeats its member's own spelling:
    // StuckCarHint begins with a capital, stuckSpeed does not. Keep that pairing when adding one.
    ComponentTypes::Declare<StuckCarRescue>("StuckCarRescue")
        .Field("StuckCarHint", &StuckCarRescue::StuckCarHint)
        .Field("StuckCarHintText", &StuckCarRescue::StuckCarHintText)
        .Field("stuckSpeed", &StuckCarRescue::stuckSpeed)
        .Field("stuckSeconds", &StuckCarRescue::stuckSeconds)
        .Field("trying", &StuckCarRescue::trying)
        .Field("behind", &StuckCarRescue::behind)
        .Field("searchBack", &StuckCarRescue::searchBack)
        .Operation("ResetCar", &StuckCarRescue::ResetCar);
    ComponentTypes::Declare<DesktopHud>("DesktopHud")
        .Field("DesktopHudPanel", &DesktopHud::DesktopHudPanel)
        .Field("LivesText", &DesktopHud::LivesText)
        .Field("SpeedText", &DesktopHud::SpeedText)
        .Field("BoostFill", &DesktopHud::BoostFill)
        .Field("ProgressFill", &DesktopHud::ProgressFill)
        .Field("ProgressText", &DesktopHud::ProgressText)
        .Field("ControlsHint", &DesktopHud::ControlsHint)
        .Field("ControlsHintText", &DesktopHud::ControlsHintText)
        .Field("PauseControlsHintText", &DesktopHud::PauseControlsHintText)
        .Field("hintSeconds", &DesktopHud::hintSeconds);
}

}  // namespace

// Has to run before anything looks these types up by name. A new component needs its header
// included above and a chain in one of the three functions; a new group function also needs a call
// here, or its declarations never happen.
void LevelRunComponentTypes::Declare() {
    DeclareRunController();
    DeclarePanelsAndStarter();
    DeclareEffectsAndVehicles();
}

}  // namespace rr
