#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace rr {

class Animator;
class Camera;
class Image;
class StuntCar;
class Text;

enum class MissionFailReason { TimeUp = 0, NoLIves = 1 };

// The level run: accepts the selected level, runs the 3-2-1-GO countdown with the car held
// and revving, then the level timer while the player drives; pause and resume; lives, the
// free respawn and the last-life video offer; the finish with its reward, stars, unlock and
// finishing show; and the ways out (restart, main menu, next level, skip, more cars).
// One lives in the gameplay scene, which is always loaded together with the level's scene.
class Gameplay : public Component {
public:
    static constexpr const char* kRewardTallyClip = "RewardTally";
    static inline thread_local Gameplay* Instance = nullptr;

    // The in-level panels' animator triggers.
    static constexpr const char* kOpenPauseTrigger = "openpause";
    static constexpr const char* kClosePauseTrigger = "closepause";
    static constexpr const char* kOpenMissionCompleteTrigger = "openmissioncomplete";
    static constexpr const char* kOpenMissionFailedTrigger = "openmissionfailed";
    static constexpr const char* kCloseMissionFailedTrigger = "closemissionfailed";
    static constexpr const char* kOpenRespawnAdTrigger = "openRespawnAd";
    static constexpr const char* kCloseRespawnAdTrigger = "closeRespawnAd";
    static constexpr const char* kOpenOneMoreChanceTrigger = "oneMoreChance";
    static constexpr const char* kCloseOneMoreChanceTrigger = "closeOneMoreChance";
    static constexpr const char* kFadeEffectTrigger = "fadeEffect";

    static constexpr float kCountdownStart = 3.0f;
    static constexpr int kStartingLives = 2;
    static constexpr float kRespawnOfferSeconds = 10.0f;
    static constexpr float kWreckToRespawnSeconds = 2.0f;  // the car's wreck sequence waits this
    static constexpr float kOneMoreChanceSeconds = 1.0f;
    static constexpr int kDefaultCheckMoreCarsLevel = 5;
    static constexpr const char* kTransformPlayerCall = "TransformPlayerToCurrentCheckpoint";
    static constexpr const char* kLevelNotFoundHeading = "ERROR";
    static constexpr const char* kLevelNotFoundText = "Level not Found";
    static constexpr const char* kLevelPrefix = "LEVEL ";
    static constexpr const char* kTimeUpText = "TImes Up";
    static constexpr const char* kNoLivesText = "No Lives";

    // ---- the HUD and the panels (objects of the gameplay scene) -------------------------
    Weak<SceneObject> MainPanel;
    Weak<Image> levelStartCountdownImage;
    Weak<Text> levelTimerText;
    Weak<Text> levelNumberText;
    Weak<SceneObject> NextMissionButton;
    Weak<Text> MissionFailReasonText;
    Weak<Text> RespawnTimerNew;
    Weak<Image> RespawnFillImage;
    Weak<SceneObject> RewardsNotAvailabalePanel;
    Weak<Text> MissionRewardText;
    Weak<Text> MissionRewardTimeText;
    Weak<Text> MissionRewardTotalReward;
    Weak<Text> TrippleRewardAdButtonText;
    Weak<Text> TrippledRewardText;
    Weak<SceneObject> TrippleRewardButton;
    Weak<SceneObject> TrippleRewardBackground;
    std::vector<Weak<SceneObject>> StarParticles;
    Weak<SceneObject> CheckMoreCarsPanels;
    Weak<Animator> animator;

    // ---- the run ------------------------------------------------------------------------
    // The countdown's seconds, then the level's remaining seconds; after the finish, the
    // whole seconds used.
    float currentTime = kCountdownStart;
    // The player's car; it lives in the level's scene, which goes before this one.
    Weak<StuntCar> playerCar;
    int remainingLives = kStartingLives;
    // The run is held (a respawn in progress): the level timer does not advance.
    bool gamePaused = false;
    bool missionCompleted = false;
    bool stopRespawnTimer = false;
    bool isplayingRewarded = false;
    // The level (counted from 1) after which the check-more-cars panel is shown.
    int CheckMoreCarsLevel = kDefaultCheckMoreCarsLevel;
    // An in-game panel stands in front of the completion panel.
    bool ShowingInGamePanel = false;
    Weak<Camera> mainCamera;
    RoutineHandle TimerRoutine;

    // The animator ids of the ten triggers, worked out when the level is accepted.
    int OPEN_PAUSE_PANEL = 0;
    int CLOSE_PAUSE_PANEL = 0;
    int OPEN_MISSION_COMPLETE_PANEL = 0;
    int OPEN_MISSION_FAILED_PANEL = 0;
    int CLOSE_MISSION_FAILED_PANEL = 0;
    int OPEN_RESPAWN_PLAYER_AD_PANEL = 0;
    int CLOSE_RESPAWN_PLAYER_AD_PANEL = 0;
    int OPEN_ONEMORE_CHANCE_PANEL = 0;
    int CLOSE_ONEMORE_CHANCE_PANEL = 0;
    int FADE_EFFECT_PANEL = 0;

    int RemainingLives() const { return remainingLives; }
    void SetRemainingLives(int lives) { remainingLives = lives; }
    // The level was accepted (it exists) and the run may start.
    bool LevelAccepted() const { return accepted_; }
    // The run has ended: the finish was reached or the level failed.
    bool RunOver() const { return missionCompleted || failed_; }
    bool MissionFailedShown() const { return failed_; }

    // ---- the run controller's operations (bound as "Gameplay.<name>") -----------------
    void InitAnimatorHash();
    void StartLevel();
    void StartTimer();
    void Pause();
    void Resume();
    void Restart();
    void MainMenu();
    void NextMission();
    void ShowFadeEffect();

    // Failure, lives and respawn.
    void MissionFailed(MissionFailReason reason);
    void RespawnPlayer();
    void TransformPlayerToCurrentCheckpoint();
    void PlayRespawnerAd();
    void OnRespawnAdCancelled();
    void OnRespawnAdComplete();

    // Completion and rewards.
    void MissionComplete();
    void ShowMissionCompletePanel();
    void PlayTrippleRewardAd();
    void OnTrippleRewardAdComplete();
    void PlaySkipLevelAd();
    void OnSkipLevelAdComplete();
    void CheckMoreCars();
    // The check-more-cars panel's close control: hides it and, while it was the panel in
    // front, opens the completion panel.
    void CloseCheckMoreCarsPanel();

    // "{0:0}:{1:00}": 125 s shows 2:05, 59 s 0:59, 600 s 10:00 (negative counts as 0).
    static std::string FormatTime(float seconds);
    // "level_start" / "level_complete" followed by the level counted from 1.
    static std::string LevelEventName(const char* prefix, int levelNumber);

    // The routines, as the run starts them.
    Routine CountdownAndTimer();
    Routine RespawnPlayerAdTimer();
    Routine MissionCompleteRoutine();
    Routine ShowStarsParticles();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override;

private:
    void AcceptLevel();
    void RejectLevel();
    void BindOperations();
    void FireTrigger(int id) const;
    void ShowCountdownSprite() const;
    void StartDriving();
    void CreditLevelReward(int levelNumber);
    void PlaceCarAt(const SceneObject& place) const;
    void SetCarKinematic(bool kinematic) const;
    void SetCameraMode(int mode) const;
    void SetMainCameraEnabled(bool enabled) const;
    void ShowRewardsNotAvailable() const;
    void ShowMainPanel(bool show) const;
    void RestartFireworks() const;
    int SelectedLevel() const;

    bool accepted_ = false;
    bool failed_ = false;
    bool trippleRewardPaid_ = false;
    int paidLevelReward_ = 0;
};

}  // namespace rr
