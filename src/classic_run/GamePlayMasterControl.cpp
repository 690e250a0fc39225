/*
 * Runs one classic level from the countdown to its end. OnStart places the level and the car and
 * starts the banner delay, the level clock and the intro, which finally hands the car to the
 * player. From there calls from outside drive the run, by method or by the names bound in
 * OnCreated: failures go through RunLadder, and the finish through MissionComplete, which pays,
 * unlocks and picks a panel. completed_ and failing_ keep the two endings apart. The selected
 * level is read from the save file at each use, so it must be stored before a scene load.
 */
#include "classic_run/GamePlayMasterControl.hpp"

#include <algorithm>
#include <climits>

#include "ads/AdsManager.hpp"
#include "ads/PageAddresses.hpp"
#include "audio/AudioClipsType.hpp"
#include "audio/MasterSoundManager.hpp"
#include "classic_run/AllGameCarsInfo.hpp"
#include "classic_run/AllGameLevelsInfo.hpp"
#include "classic_run/ClassicRunCar.hpp"
#include "classic_run/ClassicRunRules.hpp"
#include "classic_run/LevelHandler.hpp"
#include "classic_run/PlayerCollider.hpp"
#include "level_run/CarExplosion.hpp"
#include "loading/LoadingPanel.hpp"
#include "menus/SettingsPanel.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/ChaseCamera.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"
#include "profile/GameManager.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {
namespace {

using Rules = ClassicRunRules;

AdsManager& Ads() { return AdsManager::Instance(); }
// Dereferenced without a check because an unusable catalog file still gives a catalog, one without
// levels, and not a null pointer.
const AllGameLevelsInfo& Levels() { return *AllGameLevelsInfo::Instance(); }

void SetText(const Weak<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

void SetImageEnabled(const Weak<Image>& image, bool on) {
    if (Image* i = image.Get()) i->SetEnabled(on);
}

AudioSource* MusicSource() { return MasterSoundManager::Instance ? MasterSoundManager::Instance->MusicSource : nullptr; }
AudioSource* EffectsSource() {
    return MasterSoundManager::Instance ? MasterSoundManager::Instance->SFXSoundSource : nullptr;
}
void SetVolume(AudioSource* source, float volume) {
    if (source) source->SetVolume(volume);
}
// With no sound manager both values read as 1, which counts as on.
float StoredSound() { return MasterSoundManager::Instance ? MasterSoundManager::Instance->PP_SoundVolume() : 1.0f; }
float StoredMusic() { return MasterSoundManager::Instance ? MasterSoundManager::Instance->PP_MusicVolume() : 1.0f; }

// Adds to the balance without wrapping round past the largest figure the save file holds.
void AddCash(int amount) {
    const int before = GameManager::Instance ? GameManager::Instance->Cash()
                                             : PreferenceStore::GetInt(GameManager::kCashKey, GameManager::kDefaultCash);
    // The sum is made in 64 bits and clamped before it is narrowed: 2147483000 plus 5000 is stored
    // as 2147483647.
    const int after = static_cast<int>(std::clamp<long long>(static_cast<long long>(before) + amount, INT_MIN, INT_MAX));
    if (GameManager::Instance)
        GameManager::Instance->SetCash(after);
    else
        PreferenceStore::SetInt(GameManager::kCashKey, after);
}

void LoadLevelScene() {
    if (LoadingPanel* panel = LoadingPanel::instance)
        panel->ShowLoadingBeforeLevelStart();
    else
        Log::Error("GamePlayMasterControl: no loading panel to start the level");
}

void LoadHomeScene() {
    if (LoadingPanel* panel = LoadingPanel::instance)
        panel->ShowLoadingBeforeReturnHome();
    else
        Log::Error("GamePlayMasterControl: no loading panel to go home");
}

SceneObject* ExplosionObject() { return CarExplosion::Instance ? CarExplosion::Instance->ExplosionParticle.Get() : nullptr; }

}  // namespace

// ---- set-up ------------------------------------------------------------------------------

void GamePlayMasterControl::OnCreated() {
    instance = this;
    // The gameplay camera stays off during the intro; HandCarToPlayer swaps it in for StartCam.
    Show(InGameVehicleCamera, false);
    // The callback reads instance when it is called and does not capture this, so a call after the
    // controller is gone does nothing.
    SettingsPanel::ClassicRunControls = [] {
        if (GamePlayMasterControl* live = instance) live->InitializeControls();
    };
    // The operation names are plain strings, so renaming a method does not rename its operation;
    // whatever calls it by name must use the same text.
    const std::string prefix = "GamePlayMasterControl.";
    auto bind = [&](const char* name, auto method) { Operations::Bind(prefix + name, this, method); };
    bind("StartLevel", &GamePlayMasterControl::StartLevel);
    bind("InitializeGameSoundAndMusic", &GamePlayMasterControl::InitializeGameSoundAndMusic);
    bind("InitializeControls", &GamePlayMasterControl::InitializeControls);
    bind("ChangeController", &GamePlayMasterControl::ChangeController);
    bind("CheckSpeedAndGear", &GamePlayMasterControl::CheckSpeedAndGear);
    bind("PauseGame", &GamePlayMasterControl::PauseGame);
    bind("ResumeGame", &GamePlayMasterControl::ResumeGame);
    bind("RestartGame", &GamePlayMasterControl::RestartGame);
    bind("ReturnToHome", &GamePlayMasterControl::ReturnToHome);
    bind("NextLevel", &GamePlayMasterControl::NextLevel);
    bind("GamePlayChangeSound", &GamePlayMasterControl::GamePlayChangeSound);
    bind("GamePlayChangeMusic", &GamePlayMasterControl::GamePlayChangeMusic);
    bind("SetGameSound", &GamePlayMasterControl::SetGameSound);
    bind("ChangeSound", &GamePlayMasterControl::ChangeSound);
    bind("PlaySiren", &GamePlayMasterControl::PlaySiren);
    bind("MissionFailed", &GamePlayMasterControl::MissionFailed);
    bind("HurdleHitLevelFail", &GamePlayMasterControl::HurdleHitLevelFail);
    bind("PlayRespawnerAd", &GamePlayMasterControl::PlayRespawnerAd);
    bind("CloseRespawnAdPanel", &GamePlayMasterControl::CloseRespawnAdPanel);
    bind("AfterRespawnRewardAdComplete", &GamePlayMasterControl::AfterRespawnRewardAdComplete);
    bind("RespwanPlayer", &GamePlayMasterControl::RespwanPlayer);
    bind("MissionComplete", &GamePlayMasterControl::MissionComplete);
    bind("RateUsClickAction", &GamePlayMasterControl::RateUsClickAction);
    bind("ClosePostLevelPanel", &GamePlayMasterControl::ClosePostLevelPanel);
    bind("CheckCarsInGarage", &GamePlayMasterControl::CheckCarsInGarage);
    bind("PlayCashRewardedAd", &GamePlayMasterControl::PlayCashRewardedAd);
    bind("OnCashRewardAdComplete", &GamePlayMasterControl::OnCashRewardAdComplete);
    bind("PlaySkipLevelRewardedAd", &GamePlayMasterControl::PlaySkipLevelRewardedAd);
    bind("SkipLevelRewardComplete", &GamePlayMasterControl::SkipLevelRewardComplete);
}

void GamePlayMasterControl::OnDestroyed() {
    // A newer controller may already have registered itself in OnCreated. Its instance pointer and
    // settings callback must then survive the end of this one.
    if (instance != this) return;
    instance = nullptr;
    SettingsPanel::ClassicRunControls = nullptr;
}

void GamePlayMasterControl::OnStart() { StartLevel(); }

void GamePlayMasterControl::OnFrame() { CheckSpeedAndGear(); }

// ---- level start -------------------------------------------------------------------------

void GamePlayMasterControl::StartLevel() {
    // RestartGame can leave the pause panel with the time scale still at 0, so each run sets it
    // back itself.
    Time::SetTimeScale(1.0f);
    const int n = SelectedLevel();
    const std::string event = Rules::LevelEvent("level_start", n);
    Analytics::CustomEvent(event);
    Log::Info(event);
    Show(ControllerPanel, false);
    InitializeGameSoundAndMusic();
    // The call above sets only volumes and icons. The music is stopped here and starts again in
    // HandCarToPlayer.
    if (AudioSource* music = MusicSource()) music->Stop();
    // A failed placement leaves before any routine is started, so no clock, banner or countdown
    // runs on the way home.
    if (!PlaceLevelAndCar(n)) {
        ReturnToHome();
        return;
    }
    InitializeControls();
    playersCar = Weak<CarController>(VehicleSceneManager::ActivePlayerVehicle());
    // The car was spawned controllable and with its engine running. Both are taken back here until
    // the countdown is over.
    if (CarController* car = CurrentCar()) {
        car->SetCanControl(false);
        car->KillEngine();
    }
    SetText(CurrentLevelText, std::to_string(n));
    StartRoutine(ShowBannerAdAfterTime());
    StartRoutine(StartTimer());
    StartRoutine(PlayStartAnimationRoutine());
}

// Level n's template at the origin and the selected car at its spawn point. False (with a
// line saying why) when the controller has no level to place: beyond its fixed limit, or a
// number the catalog holds no template for, which would otherwise leave an empty scene.
bool GamePlayMasterControl::PlaceLevelAndCar(int n) {
    if (n > Rules::kHighestPlaceableLevel) {
        Log::Info("GamePlayMasterControl: level " + std::to_string(n) + " is past the last level; back home");
        return false;
    }
    const std::string* prefab = Levels().LevelPrefab(n);
    const Template* level = prefab ? TemplateLibrary::Find(*prefab) : nullptr;
    if (!level) {
        Log::Error("GamePlayMasterControl: level " + std::to_string(n) + " has no template to place; back home");
        return false;
    }
    return ClassicRunCar::PlaceLevelAndCar(*level, GeneratedLevel, Obj().GetScene()->Find("WrongWayText")) != nullptr;
}

void GamePlayMasterControl::InitializeGameSoundAndMusic() {
    // The volume set here is either 0 or 1: a stored 0.5 is not exactly 1, so it counts as off and
    // mutes the source.
    const bool sound = Rules::IsOn(StoredSound());
    SetSoundIcons(sound);
    SetVolume(EffectsSource(), sound ? 1.0f : 0.0f);
    const bool music = Rules::IsOn(StoredMusic());
    SetMusicIcons(music);
    SetVolume(MusicSource(), music ? 1.0f : 0.0f);
}

void GamePlayMasterControl::InitializeControls() {
    ApplyControlIcons(static_cast<int>(VehicleSettings::MobileMode()));
}

// From buttons (0) the mode becomes 2 and the icons {true, false}, so the button image is on and
// the steering image off; the next press goes back to 0 and {false, true}. In any other mode it
// returns before anything is stored or redrawn.
void GamePlayMasterControl::ChangeController() {
    const std::optional<int> mode = Rules::SwitchedMode(static_cast<int>(VehicleSettings::MobileMode()));
    if (!mode) return;
    VehicleSettings::SetMobileModeIndex(*mode);
    ApplyControlIcons(*mode);
}

void GamePlayMasterControl::ApplyControlIcons(int mode) const {
    const std::optional<Rules::ControlIcons> icons = Rules::IconsFor(mode);
    if (!icons) return;
    SetImageEnabled(ButtonControllerImage, icons->buttonImage);
    SetImageEnabled(SterringControllerImage, icons->steeringImage);
}

// ---- the intro, the clock and the banner ------------------------------------------------

Routine GamePlayMasterControl::PlayStartAnimationRoutine() {
    co_await WaitRealtime(kIntroRealSeconds);
    if (Animator* cam = StartCamAnimator.Get()) cam->SetTrigger(kStartCineCamTrigger);
    int count = 3;
    ShowOnlyCountImage(0);
    PlaySFX(AudioClipsType::Three);
    for (;;) {
        co_await Wait(kCountStepSeconds);
        if (count == 3) {
            ShowOnlyCountImage(1);
            PlaySFX(AudioClipsType::Two);
        } else if (count == 2) {
            ShowOnlyCountImage(2);
            PlaySFX(AudioClipsType::One);
        } else {
            ShowOnlyCountImage(-1);
            Show(GoAnim, true);
            if (Animator* go = GoAnimation.Get()) go->SetTrigger(kGoAnimTrigger);
            PlaySFX(AudioClipsType::Go);
            break;
        }
        --count;
    }
    co_await Wait(kCountStepSeconds);
    HandCarToPlayer();
}

void GamePlayMasterControl::ShowOnlyCountImage(int index) const {
    // An index of -1 matches no image, which is how the countdown hides them all.
    for (size_t i = 0; i < CountNumbers.size(); ++i) Show(CountNumbers[i], static_cast<int>(i) == index);
}

void GamePlayMasterControl::HandCarToPlayer() {
    Show(GoAnim, false);
    Show(StartCam, false);
    Show(InGameVehicleCamera, true);
    // The target is set before Snap, so that Snap works on the car and not on whatever the camera
    // had before.
    if (ChaseCamera* camera = VehicleCamera()) {
        camera->SetTarget(playersCar.Get());
        camera->Snap();
    }
    if (CarController* car = CurrentCar()) {
        car->SetCanControl(true);
        car->StartEngine();
    }
    Show(ControllerPanel, true);
    if (AudioSource* music = MusicSource()) music->Play();
    if (MasterSoundManager* sound = MasterSoundManager::Instance) sound->PlayGameMusic();
    introOver_ = true;
}

// The label is written after each second has passed, so this routine shows 3:29 first and 0:00
// last. Taking whole seconds from 210 is exact in a float, so the loop ends at exactly 0. Reaching
// 0 ends just this routine; it calls neither ending of the level.
Routine GamePlayMasterControl::StartTimer() {
    currentTime = Rules::kLevelSeconds;
    while (currentTime > 0.0f) {
        co_await Wait(1.0f);
        currentTime -= 1.0f;
        SetText(LevelTimerText, Rules::ClockText(currentTime));
    }
}

Routine GamePlayMasterControl::ShowBannerAdAfterTime() {
    co_await Wait(kBannerDelaySeconds);
    Ads().ShowBanner();
}

void GamePlayMasterControl::CheckSpeedAndGear() {
    // The weak pointer is empty until StartLevel sets it and again once the car is destroyed; the
    // labels then keep their last text.
    const CarController* car = playersCar.Get();
    if (!car) return;
    SetText(CarGearText, std::to_string(car->currentGear));
    SetText(CarSpeedText, Rules::SpeedText(car->speed));
}

// ---- sound and music ---------------------------------------------------------------------

void GamePlayMasterControl::GamePlayChangeSound() {
    // The stored value is read once, before it is changed. Asking again after the save would give
    // the opposite answer and set the source's volume the wrong way round.
    const bool turnOff = Rules::IsOn(StoredSound());
    SetSoundIcons(!turnOff);
    if (MasterSoundManager* sound = MasterSoundManager::Instance) sound->SetPP_SoundVolume(turnOff ? 0.0f : 1.0f);
    SetVolume(EffectsSource(), turnOff ? 0.0f : 1.0f);
}

void GamePlayMasterControl::GamePlayChangeMusic() {
    const bool turnOff = Rules::IsOn(StoredMusic());
    SetMusicIcons(!turnOff);
    if (MasterSoundManager* sound = MasterSoundManager::Instance) sound->SetPP_MusicVolume(turnOff ? 0.0f : 1.0f);
    SetVolume(MusicSource(), turnOff ? 0.0f : 1.0f);
}

void GamePlayMasterControl::SetGameSound() { SetSoundIcons(_SoundVolume == 1); }

// Flips the _SoundVolume field and the icons alone; the saved volume and the audio source belong
// to GamePlayChangeSound.
void GamePlayMasterControl::ChangeSound() {
    _SoundVolume = _SoundVolume == 1 ? 0 : 1;
    SetSoundIcons(_SoundVolume == 1);
}

void GamePlayMasterControl::SetSoundIcons(bool on) const {
    Show(SoundOFF, !on);
    Show(SoundON, on);
}

void GamePlayMasterControl::SetMusicIcons(bool on) const {
    Show(MusicOFF, !on);
    Show(MusicON, on);
}

void GamePlayMasterControl::PlaySiren() { PlaySFX(AudioClipsType::Siren); }

// ---- pause and the ways out --------------------------------------------------------------

void GamePlayMasterControl::PauseGame() {
    // With the time scale at 0 the waits counted in game time stand still, the level clock's among
    // them, until ResumeGame sets it to 1.
    Time::SetTimeScale(0.0f);
    Ads().HideBanner();
    Ads().ShowBannerRectangle();
    Show(ControllerPanel, false);
    Show(PausePanel, true);
    PlaySFX(AudioClipsType::ButtonPress);
}

void GamePlayMasterControl::ResumeGame() {
    PlaySFX(AudioClipsType::ButtonPress);
    Ads().HideAdmobBannerRectangle();
    Ads().ShowBanner();
    Show(ControllerPanel, true);
    Show(PausePanel, false);
    Time::SetTimeScale(1.0f);
}

void GamePlayMasterControl::RestartGame() {
    Ads().HideAdmobBannerRectangle();
    LoadLevelScene();
}

void GamePlayMasterControl::ReturnToHome() {
    // StartLevel also comes here when it cannot place a level, so the game need not be paused; a
    // time scale other than 0 is left as it is.
    if (Time::TimeScale() == 0.0f) Time::SetTimeScale(1.0f);
    if (GameManager* manager = GameManager::Instance) manager->CameFromGamePlay = true;
    Ads().HideAdmobBannerRectangle();
    Show(ControllerPanel, true);
    LoadHomeScene();
    // StartLevel stopped the music, so leaving before the handover would otherwise go home in
    // silence.
    if (AudioSource* music = MusicSource()) music->Play();
}

void GamePlayMasterControl::NextLevel() {
    // Pressed again while the level is already on its way, it would move the level on twice.
    if (LoadingPanel* panel = LoadingPanel::instance; panel && panel->CoveredLoadUnderWay()) return;
    // Stored before the load, because the new run reads its level number in StartLevel. With 3
    // selected and 4 unlocked, 4 is loaded; with only 3 unlocked, 3 is played again. After the
    // last of 12 levels the unlock stands at 13, so 13 is selected, no template is found for it
    // and StartLevel returns home.
    Levels().SetPP_CurrentLevelNumber(Rules::NextSelection(SelectedLevel(), Levels().PP_UnlockedLevels()));
    PlaySFX(AudioClipsType::ButtonPress);
    Ads().HideAdmobBannerRectangle();
    Show(ControllerPanel, true);
    LoadLevelScene();
}

// ---- failure, second life and continue ---------------------------------------------------

// After the finish nothing fails any more: the braking car may still roll off the track.
void GamePlayMasterControl::MissionFailed() {
    if (completed_) return;
    RunLadder(/*withLoseSound=*/true);
}

void GamePlayMasterControl::HurdleHitLevelFail() {
    if (completed_) return;
    StartRoutine(HurdleHitMissionFailed());
}

Routine GamePlayMasterControl::HurdleHitMissionFailed() {
    co_await Wait(kHurdleFailSeconds);
    if (SceneObject* explosion = ExplosionObject()) explosion->SetActive(false);
    // Asked a second time because the car may have reached the finish during the wait.
    if (!completed_) RunLadder(/*withLoseSound=*/false);
}

// Answers a failure by what the run has already used up. The first one spends SecondChance and
// brings the car back without a video. Later ones offer a continue for a video, as long as none
// has been started, and after that the level fails. The last branch ignores withLoseSound because
// MissionFailedCoroutine plays the sound itself.
void GamePlayMasterControl::RunLadder(bool withLoseSound) {
    if (SecondChance) {
        Log::Info("SecondLife");
        SecondChance = false;
        // The engine is off and the body frozen while the message shows, so the car waits where it
        // failed until SecondLifeRespawnCoroutine moves it.
        ClassicRunCar::SetEngine(false);
        ClassicRunCar::Freeze(true);
        ClassicRunCar::SetOrbit(VehicleCamera(), false);
        Show(TakeOneMoreChance, true);
        if (withLoseSound) PlaySFX(AudioClipsType::Lose);
        StartRoutine(SecondLifeRespawnCoroutine());
    } else if (RespawnVideoAdClicked) {
        StartRoutine(MissionFailedCoroutine());
    } else {
        Show(RespawnWatchAd, true);
        if (withLoseSound) PlaySFX(AudioClipsType::Lose);
        StartRoutine(RespawnAdTimer());
    }
}

Routine GamePlayMasterControl::SecondLifeRespawnCoroutine() {
    co_await Wait(kSecondLifeSeconds);
    Time::SetTimeScale(1.0f);
    Show(TakeOneMoreChance, false);
    // Cleared so that the next hurdle counts as a hit again.
    if (PlayerCollider* collider = PlayerCollider::Instance) collider->HurdleHit = false;
    ClassicRunCar::PutAtSpawnPoint(playersCar.Get(), kSecondLifeDrop, /*withSpawnRotation=*/true);
    // Released only after the move. PutAtSpawnPoint keeps the body kinematic, so the car drops
    // from above the spawn point and not from where it failed.
    ClassicRunCar::Freeze(false);
    if (CarController* car = CurrentCar()) car->Body().SetConstraints(kConstraintNone);
    ClassicRunCar::SetEngine(true);
    ClassicRunCar::SetOrbit(VehicleCamera(), true);
}

// Number and ring are drawn before each wait, so 0 is never shown. If the offer lasted 5 seconds,
// the label would count from 5 to 1 and the ring would go from full to 0.2, with the decision one
// second later.
Routine GamePlayMasterControl::RespawnAdTimer() {
    float secondsLeft = kContinueOfferSeconds;
    while (secondsLeft > 0.0f) {
        SetText(RespawnTimer, std::to_string(static_cast<int>(secondsLeft)));
        if (Image* ring = RespawnFillerImage.Get()) ring->SetFillAmount(secondsLeft / kContinueOfferSeconds);
        co_await Wait(1.0f);
        secondsLeft -= 1.0f;
    }
    // Starting a video does not stop the countdown. It runs to its end and then finds the flag
    // set, which keeps it from failing a level the player is continuing.
    if (!RespawnVideoAdClicked) StartRoutine(MissionFailedCoroutine());
}

void GamePlayMasterControl::PlayRespawnerAd() {
    if (Ads().RewardIsAvailable()) {
        Show(RespawnRewardsNotAvailabalePanel, false);
        // Set when the video is requested, not when it has been watched. From here on neither the
        // countdown nor the close button fails the level, and the next failure goes straight to
        // the fail panel.
        RespawnVideoAdClicked = true;
        Ads().ShowAdmobRewarded(RewardTypes::Respawn);
    } else {
        Show(RespawnRewardsNotAvailabalePanel, true);
        StartRoutine(NoRewardMissionFailed());
    }
}

// The offer's countdown may still be running during this wait. Whichever finishes first fails the
// level, and failing_ turns the other away.
Routine GamePlayMasterControl::NoRewardMissionFailed() {
    co_await Wait(kNoRewardFailSeconds);
    StartRoutine(MissionFailedCoroutine());
}

void GamePlayMasterControl::CloseRespawnAdPanel() {
    if (!RespawnVideoAdClicked) StartRoutine(MissionFailedCoroutine());
}

// The hurdle that led here is over too: without clearing HurdleHit every later hurdle of
// the run would only play its sound.
void GamePlayMasterControl::AfterRespawnRewardAdComplete() {
    // The reward arrives in a call of its own, so the run may have ended since the video was
    // requested. Putting the car back then would restart a level that is already over.
    if (failing_ || completed_) {
        Log::Info("GamePlayMasterControl: the level is over; the continue reward is not used");
        return;
    }
    Time::SetTimeScale(1.0f);
    Show(TakeOneMoreChance, false);
    Show(RespawnWatchAd, false);
    ClassicRunCar::PutAtSpawnPoint(playersCar.Get(), kContinueLift, /*withSpawnRotation=*/true);
    ClassicRunCar::SetEngine(true);
    ClassicRunCar::SetOrbit(VehicleCamera(), true);
    if (PlayerCollider* collider = PlayerCollider::Instance) collider->HurdleHit = false;
}

// The level fails once: the countdown's end after the close button (or a second failure
// while the first is on its way) neither shows the panel again nor plays the sound twice.
Routine GamePlayMasterControl::MissionFailedCoroutine() {
    if (failing_) co_return;
    // Set before the wait, so a second caller is turned away during the delay too, and
    // MissionComplete is refused from this moment, before the panel is visible.
    failing_ = true;
    co_await Wait(kPanelDelaySeconds);
    Show(RespawnWatchAd, false);
    Show(MissionFailPanel, true);
    Show(ControllerPanel, false);
    PlaySFX(AudioClipsType::Lose);
    ClassicRunCar::SetEngine(false);
    if (CarController* car = playersCar.Get()) car->Body().SetUseGravity(false);
    Ads().ShowBannerRectangle();
    ClassicRunCar::SetOrbit(VehicleCamera(), false);
    failedShown_ = true;
}

void GamePlayMasterControl::RespwanPlayer() {
    CarController* car = playersCar.Get();
    if (!car) return;
    // Made kinematic first, so PutAtSpawnPoint finds and restores that state, and the car is
    // released only once it is in place. It ends up non-kinematic even if it was frozen before the
    // call.
    car->Body().SetKinematic(true);
    ClassicRunCar::PutAtSpawnPoint(playersCar.Get(), kManualRespawnLift, /*withSpawnRotation=*/false);
    car->Body().SetKinematic(false);
}

// ---- completion and the post-level panels ----------------------------------------------

// Once per run: a second entry into the finish would pay and unlock again. Not over a
// level that has failed, either.
void GamePlayMasterControl::MissionComplete() {
    if (completed_ || failing_) return;
    completed_ = true;
    const int n = SelectedLevel();
    const std::string event = Rules::LevelEvent("level_complete", n);
    Analytics::CustomEvent(event);
    Log::Info(event);
    // The two flags belong to StuntCar. With no car, or one of another type, the cast gives null
    // and the step is skipped.
    if (auto* car = dynamic_cast<StuntCar*>(CurrentCar())) {
        car->permanentRight = true;
        car->permanentBrake = true;
    }
    if (ChaseCamera* camera = VehicleCamera()) camera->SetTarget(nullptr);
    Ads().HideBanner();
    PlaySFX(AudioClipsType::Win);
    {
        // Saved together: a kill in between must not pay with the next level still locked.
        PreferenceStore::Batch finish;
        // The cash is paid for every completed run, replays included, but the unlock moves only
        // from the furthest level: with 3 unlocked, finishing 3 stores 4, while finishing 2 stores
        // 3 again.
        AddCash(Rules::kCompletionCash);
        Levels().SetPP_UnlockedLevels(
            Rules::UnlockedAfterCompletion(n, Levels().PP_UnlockedLevels(), Levels().TotalLevels()));
    }
    // Levels 4 and 5 put a panel of their own in front of the completion panel, level 5 only while
    // some car is still unbought. Their handlers, RateUsClickAction and ClosePostLevelPanel, start
    // ShowMissionCompletePanel afterwards, so a new panel here needs a way on to it as well.
    if (n == Rules::kRateUsLevel) {
        Ads().HideBanner();
        StartRoutine(RateUsCoroutine());
    } else if (n == Rules::kCheckMoreCarsLevel && !AllGameCarsInfo::Instance()->AlLCarsBought()) {
        Ads().HideBanner();
        StartRoutine(PostLevelPanelRoutine(kCheckMoreCarsPanelName));
    } else {
        StartRoutine(ShowMissionCompletePanel());
    }
}

Routine GamePlayMasterControl::ShowMissionCompletePanel() {
    co_await Wait(kPanelDelaySeconds);
    Show(ControllerPanel, false);
    Show(MissionCompletePanel, true);
    Ads().ShowBannerRectangle();
}

Routine GamePlayMasterControl::RateUsCoroutine() {
    co_await Wait(kPanelDelaySeconds);
    Show(RateUsPanel, true);
}

// A 5 opens the store page and goes on to the completion panel, a 4 goes on without the store, and
// other numbers do nothing here.
void GamePlayMasterControl::RateUsClickAction(int number) {
    if (number == 5) {
        Application::OpenUrl(PageAddresses::Load().StoreAddress());
        StartRoutine(ShowMissionCompletePanel());
    } else if (number == 4) {
        StartRoutine(ShowMissionCompletePanel());
    }
}

// The name is taken by value because the coroutine reads it after the wait; a reference to the
// caller's temporary string would be dangling by then.
Routine GamePlayMasterControl::PostLevelPanelRoutine(std::string panelName) {
    co_await Wait(kPanelDelaySeconds);
    if (panelName != kCheckMoreCarsPanelName) co_return;
    Show(CheckMoreCarsPanel, true);
    Show(ClosePanelButton, true);
}

void GamePlayMasterControl::ClosePostLevelPanel() {
    const SceneObject* panel = CheckMoreCarsPanel.Get();
    // Once the panel is closed, further presses stop here. Otherwise each would start another
    // ShowMissionCompletePanel.
    if (!panel || !panel->ActiveSelf()) return;
    Show(CheckMoreCarsPanel, false);
    Show(ClosePanelButton, false);
    StartRoutine(ShowMissionCompletePanel());
}

void GamePlayMasterControl::CheckCarsInGarage() {
    // Moves the selection on just as NextLevel does, so the player who goes to the garage comes
    // back to the following level if it is unlocked.
    Levels().SetPP_CurrentLevelNumber(Rules::NextSelection(SelectedLevel(), Levels().PP_UnlockedLevels()));
    if (GameManager* manager = GameManager::Instance) manager->CheckMoresCars = true;
    LoadHomeScene();
}

void GamePlayMasterControl::PlayCashRewardedAd() {
    // Hidden before the availability check, so one press uses up the button whether or not a video
    // can be shown.
    Show(MissionCompleteWatchAdBtn, false);
    if (!Ads().RewardIsAvailable()) {
        Show(MissionCompleteVideoNotAvailable, true);
        return;
    }
    Ads().HideBanner();
    Ads().HideAdmobBannerRectangle();
    Ads().ShowAdmobRewarded(RewardTypes::LevelRewardBonus);
}

void GamePlayMasterControl::OnCashRewardAdComplete() {
    // The cash is added here, when the reward is reported, and not when the video is requested.
    AddCash(Rules::kCashVideoReward);
    Show(MissionCompleteCashEarned, true);
}

void GamePlayMasterControl::PlaySkipLevelRewardedAd(int /*rewardtype: the skip video is always type 3*/) {
    Show(MissionFailedWatchAdBtn, false);
    if (!Ads().RewardIsAvailable()) {
        Show(MissionFailedVideoNotAvailable, true);
        return;
    }
    Ads().HideBanner();
    Ads().HideAdmobBannerRectangle();
    Ads().ShowAdmobRewarded(RewardTypes::SkipLevel);
}

// The skipped level counts as passed for the unlock, so the next-level button this shows
// really moves on, also from the furthest level.
void GamePlayMasterControl::SkipLevelRewardComplete() {
    // With 3 selected and furthest, this stores 4 as unlocked but leaves 3 selected; the button
    // shown below leads to NextLevel, which then selects 4. No completion cash is paid.
    const int n = SelectedLevel();
    Levels().SetPP_UnlockedLevels(Rules::UnlockedAfterCompletion(n, Levels().PP_UnlockedLevels(), Levels().TotalLevels()));
    Show(MissionFailedLevelSkip, true);
    Show(MissionFailedNextLevelBtn, true);
}

// ---- helpers -----------------------------------------------------------------------------

void GamePlayMasterControl::PlaySFX(AudioClipsType clip) {
    if (MasterSoundManager* sound = MasterSoundManager::Instance) sound->PlaySFX(clip);
}

// Gives nullptr both when the camera object is gone and when it has no ChaseCamera, so callers
// check the result or pass it to SetOrbit, which accepts null.
ChaseCamera* GamePlayMasterControl::VehicleCamera() const {
    SceneObject* camera = InGameVehicleCamera.Get();
    return camera ? camera->GetComponent<ChaseCamera>() : nullptr;
}

// Asks the vehicle kit for the active car each time, whereas playersCar keeps the one that was
// active when StartLevel ran.
CarController* GamePlayMasterControl::CurrentCar() const { return ClassicRunCar::Current(); }

// Gives the stored number, not the level in the scene: once NextLevel has saved its choice, this
// already returns the new one.
int GamePlayMasterControl::SelectedLevel() const { return Levels().PP_CurrentLevelNumber(); }

}  // namespace rr
