#include "scenes/LevelRunComponentTypes.hpp"

#include "level_run/DestructableWheels.hpp"
#include "level_run/FireworksScript.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/GameplayAnimationEvents.hpp"
#include "level_run/GameplayPanels.hpp"
#include "level_run/GameplayParticleSystems.hpp"
#include "level_run/Level.hpp"
#include "platform/document/ComponentTypes.hpp"
#include "vehicle/StuntCar.hpp"
#include "vehicle/StuntCinematicCamera.hpp"

namespace rr {

void LevelRunComponentTypes::Declare() {
    ComponentTypes::Declare<GameplayParticleSystems>("GameplayParticleSystems")
        .Operation("PlayCarHitFire", &GameplayParticleSystems::PlayCarHitFire);
    ComponentTypes::Declare<FireworksScript>("FireworksScript").Operation("ActiveFireWorks", &FireworksScript::ActiveFireWorks);
    ComponentTypes::Declare<Gameplay>("Gameplay")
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
    ComponentTypes::Declare<GameplayAnimationEvents>("GameplayAnimationEvents")
        .Operation("OnPausePanelOpen", &GameplayAnimationEvents::OnPausePanelOpen)
        .Operation("OnMissionCompletePanelOpen", &GameplayAnimationEvents::OnMissionCompletePanelOpen)
        .Operation("OnFailPanelOpen", &GameplayAnimationEvents::OnFailPanelOpen)
        .Operation("OnPausePanelClose", &GameplayAnimationEvents::OnPausePanelClose)
        .Operation("PlaySFX", static_cast<void (GameplayAnimationEvents::*)(int)>(&GameplayAnimationEvents::PlaySFX));
    ComponentTypes::Declare<DestructableWheels>("DestructableWheels")
        .Operation("DestroyWheels", &DestructableWheels::DestroyWheels)
        .Operation("ResetWheels", &DestructableWheels::ResetWheels);
    ComponentTypes::Declare<GameplayPanels>("GameplayPanels")
        .Operation("Show", &GameplayPanels::Show)
        .Operation("Hide", &GameplayPanels::Hide);
    ComponentTypes::Declare<Level>("Level").Operation("DriveWithAutopilot", &Level::DriveWithAutopilot);
    ComponentTypes::Declare<StuntCinematicCamera>("StuntCinematicCamera")
        .Operation("SetCinematicCamera", &StuntCinematicCamera::SetCinematicCamera)
        .Operation("ChangeAnimation", &StuntCinematicCamera::ChangeAnimation);
    ComponentTypes::Declare<StuntCar>("StuntCar").Operation("DestroyCar", &StuntCar::DestroyCar);
}

}  // namespace rr
