/*
 * Exposes the classic run's components to scene documents through tables of string keys and member
 * pointers. The controller has the longest table, so Declare opens it once, keeps the result in a
 * local and passes it by reference to three helpers, which add the panel fields, the HUD and intro
 * fields, and the operations. The other types are declared in place. A member without an entry
 * here cannot be set or called by a document through these tables, even though it exists in C++.
 */
#include "scenes/ClassicRunComponentTypes.hpp"

#include "classic_run/GamePlayMasterControl.hpp"
#include "classic_run/PlayerCollider.hpp"
#include "classic_run/StartCineCam.hpp"
#include "classic_run/WrongWayCheck.hpp"
#include "level_run/CarExplosion.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/document/ComponentTypes.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace rr {
namespace {

using C = GamePlayMasterControl;

// The result of the chain is discarded, so the entries have to reach the caller's table through t;
// the helper opens no declaration of its own.
void DeclarePanelFields(ComponentFields<C>& t) {
    // Several keys differ by one word: MissionCompleteWatchAdBtn and MissionFailedWatchAdBtn are
    // separate fields, and so are the two VideoNotAvailable ones. A key paired with the wrong
    // member still compiles when the types match.
    t.Field("ControllerPanel", &C::ControllerPanel)
        .Field("MissionCompletePanel", &C::MissionCompletePanel)
        .Field("MissionFailPanel", &C::MissionFailPanel)
        .Field("PausePanel", &C::PausePanel)
        .Field("RespawnWatchAd", &C::RespawnWatchAd)
        .Field("TakeOneMoreChance", &C::TakeOneMoreChance)
        .Field("RateUsPanel", &C::RateUsPanel)
        .Field("CheckMoreCarsPanel", &C::CheckMoreCarsPanel)
        .Field("ClosePanelButton", &C::ClosePanelButton)
        .Field("SoundON", &C::SoundON)
        .Field("SoundOFF", &C::SoundOFF)
        .Field("MusicON", &C::MusicON)
        .Field("MusicOFF", &C::MusicOFF)
        .Field("MissionCompleteWatchAdBtn", &C::MissionCompleteWatchAdBtn)
        .Field("MissionCompleteVideoNotAvailable", &C::MissionCompleteVideoNotAvailable)
        .Field("MissionCompleteCashEarned", &C::MissionCompleteCashEarned)
        .Field("MissionFailedWatchAdBtn", &C::MissionFailedWatchAdBtn)
        .Field("MissionFailedVideoNotAvailable", &C::MissionFailedVideoNotAvailable)
        .Field("MissionFailedLevelSkip", &C::MissionFailedLevelSkip)
        .Field("MissionFailedNextLevelBtn", &C::MissionFailedNextLevelBtn)
        .Field("RespawnRewardsNotAvailabalePanel", &C::RespawnRewardsNotAvailabalePanel);
}

void DeclareHudAndIntroFields(ComponentFields<C>& t) {
    // GoAnim and GoAnimation are two fields, as are StartCam and StartCamAnimator, so check both
    // the key and the pointer when editing one.
    t.Field("CarSpeedText", &C::CarSpeedText)
        .Field("CarGearText", &C::CarGearText)
        .Field("LevelTimerText", &C::LevelTimerText)
        .Field("CountNumbers", &C::CountNumbers)
        .Field("StartCam", &C::StartCam)
        .Field("GoAnim", &C::GoAnim)
        .Field("StartCamAnimator", &C::StartCamAnimator)
        .Field("GoAnimation", &C::GoAnimation)
        .Field("InGameVehicleCamera", &C::InGameVehicleCamera)
        .Field("RespawnTimer", &C::RespawnTimer)
        .Field("RespawnFillerImage", &C::RespawnFillerImage)
        .Field("CurrentLevelText", &C::CurrentLevelText)
        .Field("ButtonControllerImage", &C::ButtonControllerImage)
        .Field("SterringControllerImage", &C::SterringControllerImage);
}

void DeclareOperations(ComponentFields<C>& t) {
    // The keys follow the members letter for letter, as in RespwanPlayer, and a document has to
    // use the same spelling. ChangeSound, GamePlayChangeSound and SetGameSound are three separate
    // operations, so one cannot stand in for another.
    t.Operation("StartLevel", &C::StartLevel)
        .Operation("InitializeGameSoundAndMusic", &C::InitializeGameSoundAndMusic)
        .Operation("InitializeControls", &C::InitializeControls)
        .Operation("ChangeController", &C::ChangeController)
        .Operation("CheckSpeedAndGear", &C::CheckSpeedAndGear)
        .Operation("PauseGame", &C::PauseGame)
        .Operation("ResumeGame", &C::ResumeGame)
        .Operation("RestartGame", &C::RestartGame)
        .Operation("ReturnToHome", &C::ReturnToHome)
        .Operation("NextLevel", &C::NextLevel)
        .Operation("GamePlayChangeSound", &C::GamePlayChangeSound)
        .Operation("GamePlayChangeMusic", &C::GamePlayChangeMusic)
        .Operation("SetGameSound", &C::SetGameSound)
        .Operation("ChangeSound", &C::ChangeSound)
        .Operation("PlaySiren", &C::PlaySiren)
        .Operation("MissionFailed", &C::MissionFailed)
        .Operation("HurdleHitLevelFail", &C::HurdleHitLevelFail)
        .Operation("PlayRespawnerAd", &C::PlayRespawnerAd)
        .Operation("CloseRespawnAdPanel", &C::CloseRespawnAdPanel)
        .Operation("AfterRespawnRewardAdComplete", &C::AfterRespawnRewardAdComplete)
        .Operation("RespwanPlayer", &C::RespwanPlayer)
        .Operation("MissionComplete", &C::MissionComplete)
        .Operation("RateUsClickAction", &C::RateUsClickAction)
        .Operation("ClosePostLevelPanel", &C::ClosePostLevelPanel)
        .Operation("CheckCarsInGarage", &C::CheckCarsInGarage)
        .Operation("PlayCashRewardedAd", &C::PlayCashRewardedAd)
        .Operation("OnCashRewardAdComplete", &C::OnCashRewardAdComplete)
        .Operation("PlaySkipLevelRewardedAd", &C::PlaySkipLevelRewardedAd)
        .Operation("SkipLevelRewardComplete", &C::SkipLevelRewardComplete);
}

}  // namespace

void ClassicRunComponentTypes::Declare() {
    // One Declare call serves all three helpers, which extend this same table; calling Declare
    // again inside a helper would declare the same type a second time.
    ComponentFields<C> controller = ComponentTypes::Declare<C>("GamePlayMasterControl");
    DeclarePanelFields(controller);
    DeclareHudAndIntroFields(controller);
    DeclareOperations(controller);
    // No keys are listed for this type or for StartCineCam, so a document can name them but has
    // nothing to set or call on them.
    ComponentTypes::Declare<PlayerCollider>("PlayerCollider");
    ComponentTypes::Declare<StartCineCam>("StartCineCam");
    ComponentTypes::Declare<WrongWayCheck>("WrongWayCheck")
        .Field("Raycaster", &WrongWayCheck::Raycaster)
        .Field("WrongWayText", &WrongWayCheck::WrongWayText);
    ComponentTypes::Declare<CarExplosion>("CarExplosion").Field("ExplosionParticle", &CarExplosion::ExplosionParticle);
}

}  // namespace rr
