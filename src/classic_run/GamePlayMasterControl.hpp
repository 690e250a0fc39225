#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"

namespace rr {

class Animator;
class CarController;
class ChaseCamera;
class Image;
class StuntCar;
class Text;
enum class AudioClipsType;

// The classic level run, one per load of the classic gameplay scene. Before its first frame
// it places the selected level's template at the origin and the selected car at the level's
// spawn point, then plays the intro: seven real seconds on the intro camera, a 3-2-1-Go
// count at 1.5-second steps, and the car handed to the player on the vehicle camera. While
// the player drives it runs the 210-second clock (which ends in nothing), shows speed and
// gear, and offers pause, restart, home, next level, and the sound, music and control-mode
// toggles. The car's PlayerCollider reports respawn zones and hurdles (the failure ladder:
// a free second life at the last checkpoint, one continue for a rewarded video, then the
// level fails) and the finish (a flat cash reward, the next level unlocked, the post-level
// panels). Panels are plain objects of the scene that it shows and hides.
//
// Operations are bound as "GamePlayMasterControl.<Name>"; the scene's controls, the ad
// manager's reward hand-back and the settings panel reach it by them or through `instance`.
class GamePlayMasterControl : public Component {
public:
    static inline thread_local GamePlayMasterControl* instance = nullptr;

    // The intro's first wait, in real seconds: the loading overlay stays up as long.
    static constexpr float kIntroRealSeconds = 7.0f;
    static constexpr float kCountStepSeconds = 1.5f;
    static constexpr float kBannerDelaySeconds = 6.0f;
    static constexpr float kHurdleFailSeconds = 2.5f;
    static constexpr float kSecondLifeSeconds = 2.0f;
    static constexpr float kContinueOfferSeconds = 10.0f;
    static constexpr float kNoRewardFailSeconds = 1.5f;
    static constexpr float kPanelDelaySeconds = 1.0f;
    // How far above (or below) the checkpoint each way back puts the car.
    static constexpr float kSecondLifeDrop = -0.1f;
    static constexpr float kContinueLift = 0.5f;
    static constexpr float kManualRespawnLift = 0.2f;
    static constexpr const char* kStartCineCamTrigger = "StartCineCam";
    static constexpr const char* kGoAnimTrigger = "GoAnim";
    static constexpr const char* kCheckMoreCarsPanelName = "CheckMoreCars";

    // ---- the scene's objects, bound by name ----------------------------------------------
    Weak<SceneObject> ControllerPanel;
    Weak<SceneObject> MissionCompletePanel;
    Weak<SceneObject> MissionFailPanel;
    Weak<SceneObject> PausePanel;
    Weak<SceneObject> RespawnWatchAd;
    Weak<SceneObject> TakeOneMoreChance;
    Weak<SceneObject> RateUsPanel;
    Weak<SceneObject> CheckMoreCarsPanel;
    Weak<SceneObject> ClosePanelButton;
    Weak<SceneObject> SoundON, SoundOFF;
    Weak<SceneObject> MusicON, MusicOFF;
    Weak<SceneObject> MissionCompleteWatchAdBtn;
    Weak<SceneObject> MissionCompleteVideoNotAvailable;
    Weak<SceneObject> MissionCompleteCashEarned;
    Weak<SceneObject> MissionFailedWatchAdBtn;
    Weak<SceneObject> MissionFailedVideoNotAvailable;
    Weak<SceneObject> MissionFailedLevelSkip;
    Weak<SceneObject> MissionFailedNextLevelBtn;
    Weak<SceneObject> RespawnRewardsNotAvailabalePanel;
    Weak<Text> CarSpeedText;
    Weak<Text> CarGearText;
    Weak<Text> LevelTimerText;
    // The count's images for three, two and one, in that order.
    std::vector<Weak<SceneObject>> CountNumbers;
    Weak<SceneObject> StartCam;
    Weak<SceneObject> GoAnim;
    Weak<Animator> StartCamAnimator;
    Weak<Animator> GoAnimation;
    Weak<SceneObject> InGameVehicleCamera;

    // ---- the run -----------------------------------------------------------------------
    Weak<SceneObject> GeneratedLevel;
    bool SecondChance = true;
    bool RespawnVideoAdClicked = false;
    Weak<CarController> playersCar;
    Weak<Text> RespawnTimer;
    Weak<Image> RespawnFillerImage;
    // The vehicle kit's service for the active player vehicle (all its calls are static).
    rr::VehicleSceneManager VehicleSceneManager;
    float currentTime = 0.0f;
    Weak<Text> CurrentLevelText;
    Weak<Image> ButtonControllerImage;
    Weak<Image> SterringControllerImage;
    // The icon-only sound flag of SetGameSound and ChangeSound.
    int _SoundVolume = 1;

    // ---- run phases, for the level checker and the demo -------------------------------
    // The count has ended and the car is in the player's hands.
    bool IntroOver() const { return introOver_; }
    // The completion steps have run (once per run).
    bool Completed() const { return completed_; }
    // The level-failed panel has been shown.
    bool FailedShown() const { return failedShown_; }
    bool SecondLifeUsed() const { return !SecondChance; }
    // The ladder is taking the run to the failed panel (a hurdle's delay, the last fall).
    bool Failing() const { return failing_; }

    // ---- level start, HUD and the ways out ---------------------------------------------
    void StartLevel();
    void InitializeGameSoundAndMusic();
    void InitializeControls();
    void ChangeController();
    void CheckSpeedAndGear();
    void PauseGame();
    void ResumeGame();
    void RestartGame();
    void ReturnToHome();
    void NextLevel();
    void GamePlayChangeSound();
    void GamePlayChangeMusic();
    void SetGameSound();
    void ChangeSound();
    void PlaySiren();

    // ---- failure, second life and continue --------------------------------------------
    void MissionFailed();
    void HurdleHitLevelFail();
    void PlayRespawnerAd();
    void CloseRespawnAdPanel();
    void AfterRespawnRewardAdComplete();
    void RespwanPlayer();

    // ---- completion and the post-level panels -----------------------------------------
    void MissionComplete();
    void RateUsClickAction(int number);
    void ClosePostLevelPanel();
    void CheckCarsInGarage();
    void PlayCashRewardedAd();
    void OnCashRewardAdComplete();
    void PlaySkipLevelRewardedAd(int rewardtype);
    void SkipLevelRewardComplete();

    // ---- the routines, as the run starts them -----------------------------------------
    Routine PlayStartAnimationRoutine();
    Routine StartTimer();
    Routine ShowBannerAdAfterTime();
    Routine HurdleHitMissionFailed();
    Routine SecondLifeRespawnCoroutine();
    Routine RespawnAdTimer();
    Routine NoRewardMissionFailed();
    Routine MissionFailedCoroutine();
    Routine ShowMissionCompletePanel();
    Routine RateUsCoroutine();
    Routine PostLevelPanelRoutine(std::string panelName);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override;
    void OnFrame() override;

private:
    bool PlaceLevelAndCar(int level);
    void HandCarToPlayer();
    void RunLadder(bool withLoseSound);
    void SetSoundIcons(bool on) const;
    void SetMusicIcons(bool on) const;
    void ApplyControlIcons(int mode) const;
    void ShowOnlyCountImage(int index) const;
    static void PlaySFX(AudioClipsType clip);
    ChaseCamera* VehicleCamera() const;
    CarController* CurrentCar() const;
    int SelectedLevel() const;

    bool introOver_ = false;
    bool completed_ = false;
    bool failedShown_ = false;
    bool failing_ = false;
};

}  // namespace rr
