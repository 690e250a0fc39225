/*
 * Carries one run of a level from its acceptance through countdown, driving and respawns to
 * failure or finish. Once the selected level is accepted, StartLevel launches a coroutine that
 * counts down, hands the car over and then ticks the level's time. Wrecks enter through
 * RespawnPlayer, which spends lives and holds the clock with gamePaused. The finish enters through
 * MissionComplete, which stops the clock, pays the reward and leaves a second coroutine to play
 * the show before the result panel. Flags for acceptance, failure and completion decide whether a
 * late or repeated call still counts.
 */
#include "level_run/Gameplay.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "ads/AdsManager.hpp"
#include "audio/SoundManager.hpp"
#include "level_run/FireworksScript.hpp"
#include "level_run/InGamePanels.hpp"
#include "level_run/Level.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/InformationPanel.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "profile/GameManager.hpp"
#include "profile/S_AllLevels.hpp"
#include "profile/S_MyResources.hpp"
#include "vehicle/StuntCamera.hpp"
#include "vehicle/StuntCar.hpp"
#include "vehicle/StuntCinematicCamera.hpp"

namespace rr {
namespace {

// The countdown, the level clock and the respawn offer each take 1.0 off per wait of this length,
// so changing it alone would make their figures drift from seconds.
constexpr float kTick = 1.0f;
constexpr float kFinishTurnSeconds = 0.2f;
constexpr float kFinishCameraSeconds = 0.8f;
constexpr float kLandedSeconds = 0.5f;
constexpr float kFadeSeconds = 0.1f;
constexpr float kApplauseSeconds = 2.5f;
constexpr float kFireworksSeconds = 2.5f;
constexpr float kStarBurstSeconds = 0.2f;
// Bullet steps per physics step while the car rolls with every wheel on the road (2 of 4).
constexpr int kRollingSubsteps = 2;

// Like the helpers below it, this does nothing when its target is absent, so a scene lacking a
// label or image still runs.
template <class T>
void ShowObjectOf(const Weak<T>& component, bool on) {
    if (T* c = component.Get()) c->Obj().SetActive(on);
}

void SetText(const Weak<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

void SetCarSounds(bool on) {
    if (SoundManager* sound = SoundManager::Instance) sound->PlayCarSounds = on;
}

void PlaySound(AudioClipType clip) {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySFX(clip);
}

AdsManager& Ads() { return AdsManager::Instance(); }

void LoadScene(int buildIndex, bool withDelay, bool showRectAd, bool showInterstitial) {
    if (LoadingManager* loader = LoadingManager::Instance)
        loader->LoadScene(buildIndex, withDelay, showRectAd, showInterstitial);
    else
        Log::Error("Gameplay: no scene loader to load scene " + std::to_string(buildIndex));
}

StuntCinematicCamera* Cinematic() { return StuntCinematicCamera::Instance; }

const S_AllLevels& Levels() { return *S_AllLevels::Instance(); }

}  // namespace

// ---- set-up ------------------------------------------------------------------------------

void Gameplay::OnCreated() {
    Instance = this;
    BindOperations();
}

void Gameplay::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
    // OnStart's coarse substep count goes back to 0 with the run. The check covers a teardown at
    // which no physics world is current.
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->SetCoarseSubsteps(0);
}

// The strings are the keys by which these steps are called, so a renamed method must keep its key
// or its callers must change too.
void Gameplay::BindOperations() {
    Operations::Bind("Gameplay.StartLevel", this, &Gameplay::StartLevel);
    Operations::Bind("Gameplay.Pause", this, &Gameplay::Pause);
    Operations::Bind("Gameplay.Resume", this, &Gameplay::Resume);
    Operations::Bind("Gameplay.Restart", this, &Gameplay::Restart);
    Operations::Bind("Gameplay.MainMenu", this, &Gameplay::MainMenu);
    Operations::Bind("Gameplay.NextMission", this, &Gameplay::NextMission);
    Operations::Bind("Gameplay.ShowFadeEffect", this, &Gameplay::ShowFadeEffect);
    Operations::Bind("Gameplay.RespawnPlayer", this, &Gameplay::RespawnPlayer);
    Operations::Bind("Gameplay.TransformPlayerToCurrentCheckpoint", this,
                     &Gameplay::TransformPlayerToCurrentCheckpoint);
    Operations::Bind("Gameplay.PlayRespawnerAd", this, &Gameplay::PlayRespawnerAd);
    Operations::Bind("Gameplay.OnRespawnAdCancelled", this, &Gameplay::OnRespawnAdCancelled);
    Operations::Bind("Gameplay.OnRespawnAdComplete", this, &Gameplay::OnRespawnAdComplete);
    Operations::Bind("Gameplay.MissionComplete", this, &Gameplay::MissionComplete);
    Operations::Bind("Gameplay.ShowMissionCompletePanel", this, &Gameplay::ShowMissionCompletePanel);
    Operations::Bind("Gameplay.PlayTrippleRewardAd", this, &Gameplay::PlayTrippleRewardAd);
    Operations::Bind("Gameplay.OnTrippleRewardAdComplete", this, &Gameplay::OnTrippleRewardAdComplete);
    Operations::Bind("Gameplay.PlaySkipLevelAd", this, &Gameplay::PlaySkipLevelAd);
    Operations::Bind("Gameplay.OnSkipLevelAdComplete", this, &Gameplay::OnSkipLevelAdComplete);
    Operations::Bind("Gameplay.CheckMoreCars", this, &Gameplay::CheckMoreCars);
    Operations::Bind("Gameplay.CloseCheckMoreCarsPanel", this, &Gameplay::CloseCheckMoreCarsPanel);
}

// Level acceptance, before the gameplay scene's first frame.
void Gameplay::OnStart() {
    // Half the Bullet steps while the car rolls on the road; its flights keep every one.
    PhysicsWorld::Require().SetCoarseSubsteps(kRollingSubsteps);
    AcceptLevel();
}

void Gameplay::AcceptLevel() {
    SetCarSounds(false);
    ShowMainPanel(false);
    const int n = SelectedLevel();
    const int total = Levels().TotalLevels();
    // A negative number (a damaged save) would name one of the fixed scenes.
    if (n < 0 || n >= total) {
        RejectLevel();
        return;
    }
    // Level numbers count from 0 and are shown from 1. With 10 levels, n = 9 is the last: it reads
    // as 10 and has no next mission to offer.
    if (n + 1 == total) Show(NextMissionButton, false);
    SetText(levelNumberText, kLevelPrefix + std::to_string(n + 1));
    const std::string event = LevelEventName("level_start", n);
    Analytics::CustomEvent(event);
    Log::Info(event);
    InitAnimatorHash();
    // Set last, so that StartLevel refuses to run after a rejection, and so that the trigger ids
    // are ready before any countdown uses them.
    accepted_ = true;
}

void Gameplay::RejectLevel() {
    if (InformationPanel* dialog = InformationPanel::Instance) {
        dialog->Heading = kLevelNotFoundHeading;
        dialog->Paragraph = kLevelNotFoundText;
        dialog->Open();
    } else {
        Log::Error(std::string("Gameplay: ") + kLevelNotFoundText + " (level " + std::to_string(SelectedLevel()) + ")");
    }
    LoadScene(BuildIndex::kMainMenu, false, false, false);
}

// FireTrigger takes hashed ids, not names. They are worked out once here, and the panels and the
// fade depend on this having run first.
void Gameplay::InitAnimatorHash() {
    OPEN_PAUSE_PANEL = Animator::StringToHash(kOpenPauseTrigger);
    CLOSE_PAUSE_PANEL = Animator::StringToHash(kClosePauseTrigger);
    OPEN_MISSION_COMPLETE_PANEL = Animator::StringToHash(kOpenMissionCompleteTrigger);
    OPEN_MISSION_FAILED_PANEL = Animator::StringToHash(kOpenMissionFailedTrigger);
    CLOSE_MISSION_FAILED_PANEL = Animator::StringToHash(kCloseMissionFailedTrigger);
    OPEN_RESPAWN_PLAYER_AD_PANEL = Animator::StringToHash(kOpenRespawnAdTrigger);
    CLOSE_RESPAWN_PLAYER_AD_PANEL = Animator::StringToHash(kCloseRespawnAdTrigger);
    OPEN_ONEMORE_CHANCE_PANEL = Animator::StringToHash(kOpenOneMoreChanceTrigger);
    CLOSE_ONEMORE_CHANCE_PANEL = Animator::StringToHash(kCloseOneMoreChanceTrigger);
    FADE_EFFECT_PANEL = Animator::StringToHash(kFadeEffectTrigger);
}

// ---- countdown and level timer ----------------------------------------------------------

void Gameplay::StartLevel() {
    if (!accepted_) {
        Log::Error("Gameplay.StartLevel: there is no accepted level to start");
        return;
    }
    if (TimerRoutine.IsRunning()) return;  // one countdown per run
    // The result panels switch this camera off and a respawn switches it on again. Until it is
    // taken here, SetMainCameraEnabled has no effect.
    mainCamera = Camera::Main();
    if (StuntCar* car = playerCar.Get()) {
        car->SetCanControl(true);
        car->StartEngine();
    }
    StartTimer();
}

void Gameplay::StartTimer() { TimerRoutine = StartRoutine(CountdownAndTimer()); }

// One coroutine spans the countdown and the drive, and currentTime serves both. Starting from 3,
// it shows sprites 3, 2, 1 and 0 with a tick between them, because the sprite is shown before the
// test for zero. The go sound plays on the tick that takes 1 to 0.
Routine Gameplay::CountdownAndTimer() {
    // The pause panel leaves the time scale at 0, and a restart from there would otherwise never
    // get past the first wait on game time.
    Time::SetTimeScale(1.0f);
    SetCameraMode(static_cast<int>(CameraMode::Cinematic));
    co_await EndOfFrame();
    if (StuntCar* car = playerCar.Get()) car->permanentGas = true;
    if (StuntCinematicCamera* cinematic = Cinematic()) cinematic->SetCinematicCamera(1);
    PlaySound(AudioClipType::MissionStart);
    for (;;) {
        ShowCountdownSprite();
        if (currentTime <= 0.0f) break;
        co_await Wait(kTick);
        PlaySound(currentTime > 1.0f ? AudioClipType::MissionStart : AudioClipType::GoSound);
        ShowFadeEffect();
        if (StuntCinematicCamera* cinematic = Cinematic()) cinematic->ChangeAnimation();
        currentTime -= 1.0f;
    }
    // The held gas is released a full tick before StartDriving makes the body dynamic, so the car
    // does not set off with it still pressed.
    if (StuntCar* car = playerCar.Get()) car->permanentGas = false;
    co_await Wait(kTick);
    StartDriving();
    // StartDriving has refilled currentTime with the level's time. If the scene has no Level it is
    // 0, the loop is skipped and the run fails at once as out of time.
    while (currentTime > 0.0f) {
        co_await Wait(kTick);
        // A wait for a condition that already holds would still cost a frame per tick.
        if (gamePaused) co_await WaitUntil([this] { return !gamePaused; });
        // The tick in which a respawn hold began is charged when the hold ends. The rest of a
        // longer hold costs the player nothing.
        currentTime -= 1.0f;
        SetText(levelTimerText, FormatTime(currentTime));
    }
    if (!missionCompleted) MissionFailed(MissionFailReason::TimeUp);
}

void Gameplay::ShowCountdownSprite() const {
    Image* image = levelStartCountdownImage.Get();
    if (!image) return;
    const int index = static_cast<int>(currentTime);
    const std::string sprite = S_MyResources::Instance()->CountdownSprite(index);
    if (sprite.empty())
        Log::Error("Gameplay: no countdown sprite for " + std::to_string(index) + "; the countdown image stays as it is");
    else
        image->sprite = sprite;
}

// Ends the countdown: the car is freed, the driving view and sounds come on, and currentTime, run
// down to 0 by then, is loaded with the time to drive.
void Gameplay::StartDriving() {
    SetCarKinematic(false);
    ShowMainPanel(true);
    ShowObjectOf(levelStartCountdownImage, false);
    SetCarSounds(true);
    if (SoundManager* sound = SoundManager::Instance) sound->PlayMusicSmooth();
    if (StuntCinematicCamera* cinematic = Cinematic()) cinematic->SetCinematicCamera(0);
    SetCameraMode(static_cast<int>(CameraMode::ThirdPerson));
    if (Level* level = Level::Instance) {
        currentTime = static_cast<float>(level->LevelTime);
        SetText(levelTimerText, FormatTime(currentTime));  // the clock shows the whole time from GO
    } else {
        Log::Error("Gameplay: the level's scene has no Level; the run has no time to drive");
        currentTime = 0.0f;
    }
}

// Gives minutes and two-digit seconds, rounded down: 125.7 has 2 whole minutes, 5.7 s remain, and
// the text is "2:05". There is no hour part, so 3600 reads "60:00". Negative, infinite and NaN
// values read "0:00".
std::string Gameplay::FormatTime(float seconds) {
    const double t = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    const long long minutes = static_cast<long long>(std::floor(t / 60.0));
    const long long secs = static_cast<long long>(std::floor(t - 60.0 * static_cast<double>(minutes)));
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes, secs);
    return text;
}

// The event carries the number the player sees: "level_start" with level 4 becomes "level_start5".
std::string Gameplay::LevelEventName(const char* prefix, int levelNumber) {
    return prefix + std::to_string(levelNumber + 1);
}

// ---- pause and the ways out --------------------------------------------------------------

void Gameplay::Pause() {
    Ads().HideBanner();
    Ads().ShowBannerRectangle();
    SetCarSounds(false);
    if (StuntCar* car = playerCar.Get())
        if (SceneObject* holder = car->allAudioSources.Get()) holder->SetActive(false);
    // Scale 0 halts the waits on game time, and the level clock with them. gamePaused is left
    // alone because it marks a respawn hold, which may be in progress when the player pauses.
    Time::SetTimeScale(0.0f);
    FireTrigger(OPEN_PAUSE_PANEL);
}

void Gameplay::Resume() {
    SetMainCameraEnabled(true);
    Ads().ShowBanner();
    Ads().HideAdmobBannerRectangle();
    // Full speed is set outright, not restored from a saved value, so a cut scene's slow motion
    // interrupted by the pause does not come back.
    Time::SetTimeScale(1.0f);
    SetCarSounds(true);
    FireTrigger(CLOSE_PAUSE_PANEL);
}

void Gameplay::Restart() { LoadScene(BuildIndex::kGameplay, true, true, true); }

void Gameplay::MainMenu() { LoadScene(BuildIndex::kMainMenu, true, true, true); }

void Gameplay::NextMission() {
    // Pressed again while the screen is already changing, it would move the level on twice.
    if (LoadingManager* loader = LoadingManager::Instance; loader && loader->RequestUnderWay()) return;
    // The gameplay scene reads the selected level when it starts, so the choice has to move on
    // before the load is requested.
    Levels().SelectLevelAfter(SelectedLevel());
    LoadScene(BuildIndex::kGameplay, true, true, true);
}

void Gameplay::ShowFadeEffect() { FireTrigger(FADE_EFFECT_PANEL); }

// ---- failure, lives and respawn ----------------------------------------------------------

void Gameplay::MissionFailed(MissionFailReason reason) {
    if (missionCompleted) return;  // the finish has been reached: nothing fails any more
    Ads().HideBanner();
    SetCarSounds(false);
    ShowMainPanel(false);
    if (reason == MissionFailReason::NoLIves)
        SetText(MissionFailReasonText, kNoLivesText);
    else if (reason == MissionFailReason::TimeUp)
        SetText(MissionFailReasonText, kTimeUpText);
    SetMainCameraEnabled(false);
    FireTrigger(OPEN_MISSION_FAILED_PANEL);
    Ads().ShowBannerRectangle();
    // From here a later wreck or finish no longer counts, so neither can open another panel or pay
    // a reward.
    failed_ = true;
}

void Gameplay::RespawnPlayer() {
    // A wreck after the finish or after the level has failed costs no life and brings no
    // panel over the finish or the failure.
    if (RunOver()) {
        Log::Info("Gameplay: the run is over; the wreck costs no life");
        return;
    }
    SetCarSounds(false);
    if (SoundManager* sound = SoundManager::Instance) sound->ResumeMusic();
    // The count before this wreck picks the outcome. With 3 lives, the first two wrecks leave 2
    // and 1 and give a free respawn; the third leaves 0 and offers a video; one more wreck after
    // that fails the run.
    const int lives = remainingLives;
    remainingLives = lives - 1;
    if (lives - 1 > 0) {
        ShowMainPanel(false);
        // Holds the level clock at its next tick until TransformPlayerToCurrentCheckpoint clears
        // the flag, while the kinematic body keeps the wreck where it is.
        gamePaused = true;
        SetCarKinematic(true);
        FireTrigger(OPEN_ONEMORE_CHANCE_PANEL);
        Invoke(kTransformPlayerCall, kOneMoreChanceSeconds, [this] { TransformPlayerToCurrentCheckpoint(); });
    } else if (lives == 1) {
        SetCarKinematic(true);
        FireTrigger(OPEN_RESPAWN_PLAYER_AD_PANEL);
        gamePaused = true;
        // The offer counts down beside the open panel, and ends in failure unless the player
        // starts the video first.
        StartRoutine(RespawnPlayerAdTimer());
    } else {
        MissionFailed(MissionFailReason::NoLIves);
    }
}

void Gameplay::TransformPlayerToCurrentCheckpoint() {
    // Both triggers are fired because either panel may have led here: the free respawn's or the
    // video offer's.
    FireTrigger(CLOSE_ONEMORE_CHANCE_PANEL);
    FireTrigger(CLOSE_RESPAWN_PLAYER_AD_PANEL);
    const Level* level = Level::Instance;
    const SceneObject* spawn = level ? level->CurrentSpawnPoint.Get() : nullptr;
    if (!spawn) Log::Error("Gameplay: the level has no spawn point; the car stays where it is");
    if (playerCar.Get()) {
        // The body is held kinematic during the move and made dynamic afterwards, which also ends
        // the hold RespawnPlayer put on it. With no spawn point the car is still released, on the
        // spot.
        SetCarKinematic(true);
        if (spawn) PlaceCarAt(*spawn);
        SetCarKinematic(false);
    }
    // Lets the level clock, waiting in CountdownAndTimer, go on from the time it had.
    gamePaused = false;
    ShowMainPanel(true);
    SetCarSounds(true);
}

// The figure is shown before each wait, so an offer of 5 s would read 5, 4, 3, 2, 1 with the fill
// going from 1.0 down to 0.2, and 0 is never shown.
Routine Gameplay::RespawnPlayerAdTimer() {
    stopRespawnTimer = false;
    float secondsLeft = kRespawnOfferSeconds;
    do {
        SetText(RespawnTimerNew, std::to_string(static_cast<int>(secondsLeft)));
        if (Image* fill = RespawnFillImage.Get()) fill->SetFillAmount(secondsLeft / kRespawnOfferSeconds);
        co_await Wait(kTick);
        // A refusal sets this flag during the wait. Leaving here keeps the timer from cancelling
        // an offer that has already been turned down.
        if (stopRespawnTimer) co_return;
        secondsLeft -= 1.0f;
    } while (secondsLeft > 0.0f);
    // Once the player has started the video, the offer running out fails nothing.
    if (!isplayingRewarded) OnRespawnAdCancelled();
}

void Gameplay::PlayRespawnerAd() {
    if (Ads().RewardIsAvailable()) {
        // Set before the video is requested, because the offer's timer is still running and would
        // otherwise fail the level behind the video.
        isplayingRewarded = true;
        Ads().ShowAdmobRewarded(RewardTypes::Respawn);
    } else {
        ShowRewardsNotAvailable();
    }
}

// Serves both a refusal and the timer running out. Either way the level fails for want of lives.
void Gameplay::OnRespawnAdCancelled() {
    stopRespawnTimer = true;
    FireTrigger(CLOSE_RESPAWN_PLAYER_AD_PANEL);
    MissionFailed(MissionFailReason::NoLIves);
}

void Gameplay::OnRespawnAdComplete() {
    if (RunOver()) {
        Log::Info("Gameplay: the run is over; the continue reward is not used");
        return;
    }
    SetMainCameraEnabled(true);
    ShowMainPanel(true);
    if (BottomLeftPanel* corner = BottomLeftPanel::Instance) corner->ShowBottomLeftPanel(false);
    FireTrigger(CLOSE_MISSION_FAILED_PANEL);
    // From here on it is the same as a free respawn. No life is given back, so remainingLives
    // stays at 0 and the next wreck fails the level without a second offer.
    TransformPlayerToCurrentCheckpoint();
}

// ---- completion and rewards --------------------------------------------------------------

void Gameplay::MissionComplete() {
    // Once per run, and never over a failed level.
    if (RunOver()) {
        Log::Info("Gameplay: the run is over; the finish counts no more");
        return;
    }
    // Set before anything else, so that MissionFailed turns away a failure raised during the
    // finishing show.
    missionCompleted = true;
    const int n = SelectedLevel();
    const std::string event = LevelEventName("level_complete", n);
    Analytics::CustomEvent(event);
    Log::Info(event);
    Ads().HideBanner();
    SetCarSounds(false);
    ShowMainPanel(false);
    // The clock must stop before currentTime is turned from time left into time used below, or a
    // further tick would alter the result.
    TimerRoutine.Stop();
    const Level* level = Level::Instance;
    if (!level) Log::Error("Gameplay: the level's scene has no Level; the finish pays nothing");
    const int reward = level ? level->LevelReward : 0;
    const int levelTime = level ? level->LevelTime : 0;
    // The reward, the stars and the next level are saved together: a kill in between must
    // not leave the reward paid with the next level still locked.
    PreferenceStore::Batch finish;
    CreditLevelReward(reward);
    // Kept for the triple reward, which is worked out from what was really granted at the finish.
    paidLevelReward_ = reward;
    SetText(MissionRewardText, GameManager::FormatCash(reward));
    // Time left becomes time taken: with a level time of 90 and 25 left, 65 is shown as "1:05".
    currentTime = static_cast<float>(levelTime) - currentTime;
    SetText(MissionRewardTimeText, FormatTime(currentTime));
    if (const Text* rewardText = MissionRewardText.Get()) SetText(MissionRewardTotalReward, rewardText->text);
    Levels().RecordLevelCompleted(n);
    StartRoutine(MissionCompleteRoutine());
}

// Adds to the balance without wrapping round past the largest figure the save file holds.
void Gameplay::CreditLevelReward(int amount) {
    GameManager* manager = GameManager::Instance;
    if (!manager) {
        Log::Error("Gameplay: no game manager to credit " + std::to_string(amount) + " cash to");
        return;
    }
    // Added in 64 bits, since an int sum could overflow before it is clamped. A balance of
    // 2147483000 plus 1000 is stored as 2147483647.
    const long long sum = static_cast<long long>(manager->Cash()) + amount;
    manager->SetCash(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

Routine Gameplay::MissionCompleteRoutine() {
    PlaySound(AudioClipType::MissionCompleteSound);
    if (StuntCar* car = playerCar.Get()) {
        car->permanentRight = true;
        car->permanentBrake = true;
    }
    if (FireworksScript* fireworks = FireworksScript::instance) fireworks->ActiveFireWorks();
    co_await Wait(kFinishTurnSeconds);
    SetCameraMode(static_cast<int>(StuntCamera::Finish));
    co_await Wait(kFinishCameraSeconds);
    RestartFireworks();
    // Looked up again after the waits, since the car may have gone in the meantime; a missing car
    // takes the other branch, where the placing and freezing do nothing.
    const StuntCar* car = playerCar.Get();
    if (car && car->AllTiresGrounded) {
        SetCarKinematic(true);
        co_await Wait(kLandedSeconds);
    } else {
        // A car not standing on all its wheels would freeze in mid-air or on its side, so the fade
        // covers its move to the finish point before it is made kinematic.
        ShowFadeEffect();
        co_await Wait(kFadeSeconds);
        const Level* level = Level::Instance;
        if (const SceneObject* finish = level ? level->FinishPoint.Get() : nullptr) PlaceCarAt(*finish);
        SetCarKinematic(true);
    }
    SetCameraMode(static_cast<int>(CameraMode::Cinematic));
    PlaySound(AudioClipType::AudienceClap);
    co_await Wait(kApplauseSeconds);
    RestartFireworks();
    co_await Wait(kFireworksSeconds);
    SetCarSounds(false);
    // CheckMoreCarsLevel is compared with the number the player sees, counted from 1.
    if (SelectedLevel() + 1 == CheckMoreCarsLevel) {
        Show(CheckMoreCarsPanels, true);
        Ads().HideAdmobBannerRectangle();
        ShowingInGamePanel = true;
    }
    // The in-game panel is asked for even when the car offer is already up. If either is showing,
    // the result panel waits, and closing the car offer can bring it up later.
    const bool panelShown = InGamePanels::Instance && InGamePanels::Instance->ShowInGamePanel();
    if (!panelShown && !ShowingInGamePanel) ShowMissionCompletePanel();
}

void Gameplay::RestartFireworks() const {
    FireworksScript* fireworks = FireworksScript::instance;
    if (!fireworks) return;
    // Activating an object that is already active changes nothing, so it is switched off first to
    // make the rockets start over.
    if (SceneObject* object = fireworks->fireworksObj.Get()) object->SetActive(false);
    fireworks->ActiveFireWorks();
}

void Gameplay::ShowMissionCompletePanel() {
    SetMainCameraEnabled(false);
    // Cleared so that closing the car offer afterwards cannot open the result panel a second time.
    ShowingInGamePanel = false;
    FireTrigger(OPEN_MISSION_COMPLETE_PANEL);
    Ads().ShowBannerRectangle();
    Show(TrippleRewardBackground, true);
    StartRoutine(ShowStarsParticles());
}

Routine Gameplay::ShowStarsParticles() {
    // With three stars the bursts come at 0, 0.2 and 0.4 s, and the tally plays at about 0.73,
    // 0.87 and 1.0 of full volume. The last star is at full volume whatever their number.
    for (size_t i = 0; i < StarParticles.size(); ++i) {
        if (i > 0) co_await Wait(kStarBurstSeconds);
        Show(StarParticles[i], true);
        // The reward is counted up with the stars, each a little louder than the last.
        if (SoundManager* sound = SoundManager::Instance)
            sound->PlayMore(kRewardTallyClip, 0.6f + 0.4f * float(i + 1) / float(StarParticles.size()));
    }
}

void Gameplay::PlayTrippleRewardAd() {
    if (Ads().RewardIsAvailable())
        Ads().ShowAdmobRewarded(RewardTypes::LevelRewardBonus);
    else
        ShowRewardsNotAvailable();
}

// The video triples the level's reward: the cash gets the two further rewards, so it
// matches the figure the panel now shows. Once per finish.
void Gameplay::OnTrippleRewardAdComplete() {
    if (!missionCompleted || trippleRewardPaid_) {
        Log::Info("Gameplay: no finished level waits for a triple reward");
        return;
    }
    // Marked before the cash is added, so a repeated completion call is turned away above.
    trippleRewardPaid_ = true;
    Show(TrippleRewardButton, false);
    ShowObjectOf(TrippledRewardText, true);
    // The finish has already paid the reward once, so only the rest is added: for 500, another
    // 1000 goes to the balance and the panel shows 1500.
    CreditLevelReward((Level::kTrippleRewardFactor - 1) * paidLevelReward_);
    SetText(MissionRewardTotalReward, GameManager::FormatCash(Level::kTrippleRewardFactor * paidLevelReward_));
}

void Gameplay::PlaySkipLevelAd() {
    if (Ads().RewardIsAvailable())
        Ads().ShowAdmobRewarded(RewardTypes::SkipLevel);
    else
        ShowRewardsNotAvailable();
}

void Gameplay::OnSkipLevelAdComplete() {
    const int n = SelectedLevel();
    {
        // Unlocking and selecting the next level are saved as one. The inner scope ends the batch
        // before the scene load is requested.
        PreferenceStore::Batch skip;
        Levels().UnlockLevelAfter(n);
        Levels().SelectLevelAfter(n);
    }
    LoadScene(BuildIndex::kGameplay, true, true, false);
}

void Gameplay::CheckMoreCars() {
    // The next level is selected before leaving for the menu, so the player does not come back to
    // the one just finished.
    Levels().SelectLevelAfter(SelectedLevel());
    LoadScene(BuildIndex::kMainMenu, false, false, false);
}

void Gameplay::CloseCheckMoreCarsPanel() {
    Show(CheckMoreCarsPanels, false);
    const bool offerInFront = InGamePanels::Instance && InGamePanels::Instance->HasPanelOnScreen();
    // The result panel opens here only if it was held back for the car offer and no other in-game
    // panel is on screen. Once it has been shown, the flag is clear and this call just closes the
    // offer.
    if (ShowingInGamePanel && !offerInFront) ShowMissionCompletePanel();
}

// ---- helpers -----------------------------------------------------------------------------

void Gameplay::FireTrigger(int id) const {
    if (Animator* a = animator.Get()) a->SetTrigger(id);
}

// Only moves the car to the place's world pose. Whether the body is kinematic during the move is
// left to the caller.
void Gameplay::PlaceCarAt(const SceneObject& place) const {
    if (StuntCar* car = playerCar.Get()) car->Teleport(place.Position(), place.Rotation());
}

void Gameplay::SetCarKinematic(bool kinematic) const {
    if (StuntCar* car = playerCar.Get()) car->Body().SetKinematic(kinematic);
}

void Gameplay::SetCameraMode(int mode) const {
    if (StuntCamera* camera = StuntCamera::Instance) camera->SetMode(mode);
}

void Gameplay::SetMainCameraEnabled(bool enabled) const {
    if (Camera* camera = mainCamera.Get()) camera->SetEnabled(enabled);
}

void Gameplay::ShowRewardsNotAvailable() const { Show(RewardsNotAvailabalePanel, true); }

void Gameplay::ShowMainPanel(bool show) const { Show(MainPanel, show); }

// Counts from 0 and follows the current choice, so it can name another level once SelectLevelAfter
// has run. Code that needs the level just played should read it before that.
int Gameplay::SelectedLevel() const { return Levels().PP_CurrentLevelNumber(); }

}  // namespace rr
