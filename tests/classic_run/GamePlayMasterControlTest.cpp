/*
 * Follows the classic run's controller from the loading of a level to the return home. The tests
 * cover the intro and its count, pausing, the clock and gauges, the sound and control toggles,
 * moving to the next level, and numbers that have no level to build. Most go through the fixture's
 * StartRun, which leaves the car held and the intro under way, or StartDriving, which waits until
 * the count has handed the car over. Stored preferences are set before the run starts wherever the
 * test is about how the start reads them.
 */
#include <gtest/gtest.h>

#include "ClassicRunFixture.hpp"
#include "ads/AdsScenario.hpp"
#include "classic_run/ClassicRunRules.hpp"
#include "menus/SettingsPanel.hpp"
#include "platform/vehicle_kit/ChaseCamera.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Clock.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"

namespace rr::test {
namespace {

class GamePlayMasterControlTest : public ClassicRunFixture {
protected:
    std::string Label(const std::string& name) const { return Find(name).GetComponent<rr::Text>()->text; }
    // Shown by its own flag, whether or not its panel is up.
    bool On(const std::string& name) const { return Find(name).ActiveSelf(); }
    // Looks at the image component's own switch; its object may stay active while the image is
    // off.
    bool ImageOn(const std::string& name) const { return Find(name).GetComponent<Image>()->Enabled(); }
    // Here i is the step of the count, not the number on screen: step 0 is CountNumber3, step 2 is
    // CountNumber1.
    bool CountShows(int i) const { return Shows(std::string("CountNumber") + std::to_string(3 - i)); }
};

TEST_F(GamePlayMasterControlTest, StartPlacesTheLevelAndAHeldCarThenTheCountHandsItOver) {
    StartRun(1);
    EXPECT_EQ(Analytics::SessionEvents().back(), "level_start1");
    EXPECT_TRUE(Log::Contains("level_start1"));
    ASSERT_NE(Run().GeneratedLevel.Get(), nullptr);
    EXPECT_NEAR(glm::length(Car().Obj().Position() - kStart), 0.0f, 0.2f);
    EXPECT_FALSE(Car().canControl);
    EXPECT_FALSE(Car().engineRunning);
    EXPECT_FALSE(Shows("ControllerPanel"));
    EXPECT_EQ(Label("CurrentLevelText"), "1");
    EXPECT_TRUE(Shows("StartCam"));
    EXPECT_FALSE(Shows("InGameVehicleCamera"));
    // The tag is checked only after the run has had a frame.
    Frame();
    EXPECT_TRUE(Car().Obj().CompareTag("Player"));

    // Seven real seconds, then three, two, one and go at 1.5-second steps.
    Seconds(6.9);
    EXPECT_FALSE(CountShows(0));
    Seconds(0.15);
    EXPECT_TRUE(CountShows(0));
    EXPECT_TRUE(Run().StartCamAnimator.Get()->IsInState("CineSweep"));
    EXPECT_EQ(Count(Sounds(), "Three"), 1);
    Seconds(1.5);
    EXPECT_TRUE(CountShows(1) && !CountShows(0) && !CountShows(2));
    EXPECT_EQ(Count(Sounds(), "Two"), 1);
    Seconds(1.5);
    EXPECT_TRUE(CountShows(2) && !CountShows(1));
    EXPECT_EQ(Count(Sounds(), "One"), 1);
    Seconds(1.5);
    EXPECT_TRUE(Shows("GoAnim"));
    EXPECT_FALSE(CountShows(2));
    EXPECT_TRUE(Run().GoAnimation.Get()->IsInState("GoPop"));
    EXPECT_EQ(Count(Sounds(), "Go"), 1);
    // "Go" on screen doesn't release the car yet: that comes one more step later, at 7 + 4 x 1.5 =
    // 13 s.
    EXPECT_FALSE(Run().IntroOver());
    Seconds(1.5);
    EXPECT_TRUE(Run().IntroOver());
    EXPECT_FALSE(Shows("GoAnim"));
    EXPECT_FALSE(Shows("StartCam"));
    EXPECT_TRUE(Shows("InGameVehicleCamera"));
    EXPECT_TRUE(Car().canControl);
    EXPECT_TRUE(Car().engineRunning);
    EXPECT_TRUE(Shows("ControllerPanel"));
    EXPECT_TRUE(MasterSoundManager::Instance->MusicSource->IsPlaying());
    EXPECT_EQ(Run().InGameVehicleCamera.Get()->GetComponent<ChaseCamera>()->Target(), &Car());
}

// The intro rig stands on the car facing back at it, step after step (a half turn read back
// as Euler angles once flipped it over).
TEST_F(GamePlayMasterControlTest, TheIntroRigStaysOnTheCarFacingAgainstItsHeading) {
    StartRun(1);
    Seconds(1.0);
    const SceneObject& rig = Find("StartCam");
    EXPECT_NEAR(glm::length(rig.Position() - Car().Obj().Position()), 0.0f, 0.05f);
    // A dot product of -1 means the two face exactly opposite ways. That alone would also hold for
    // a rig hanging upside down, so its up vector is checked as well.
    EXPECT_NEAR(glm::dot(rig.Forward(), Car().Obj().Forward()), -1.0f, 1e-3f);
    EXPECT_NEAR(rig.Up().y, 1.0f, 1e-3f);
}

// The wait before the count runs on real time and the steps after it on scaled time, so a pause
// stops only the latter.
TEST_F(GamePlayMasterControlTest, PausingDuringTheCountHoldsTheLaterStepsOnly) {
    StartRun(1);
    Seconds(3.0);
    Run().PauseGame();
    EXPECT_TRUE(Shows("PausePanel"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // 3.0 + 4.2 = 7.2 real seconds, just past the seven-second wait.
    Seconds(4.2);  // the real-time wait runs out while paused: the first step comes anyway
    EXPECT_TRUE(CountShows(0));
    // More than three steps' worth of real time, yet the count stays at its first number while the
    // time scale is 0.
    Seconds(5.0);
    EXPECT_TRUE(CountShows(0));
    // 3:27 is 207 s; had the clock run through the 9.2 s of pause it would read about 3:18.
    EXPECT_EQ(Label("LevelTimerText"), "3:27");  // the clock halts too
    Run().ResumeGame();
    EXPECT_FALSE(Shows("PausePanel"));
    EXPECT_TRUE(Shows("ControllerPanel"));  // shown by the resume, though the count is on
    // The first number came up during the pause, so its full 1.5 s is still to run after the
    // resume.
    Seconds(1.55);
    EXPECT_TRUE(CountShows(1));
}

TEST_F(GamePlayMasterControlTest, TheClockCountsDownAndRunsOutWithoutConsequence) {
    StartDriving(1);
    EXPECT_EQ(Label("LevelTimerText"), ClassicRunRules::ClockText(Run().currentTime));
    // Set by hand to spare the test the whole level time.
    Run().currentTime = 2.0f;
    Seconds(2.05);
    EXPECT_EQ(Label("LevelTimerText"), "0:00");
    Seconds(1.0);
    // The label can't tell a halted clock from one below zero, as ClockText gives 0:00 for both.
    // What counts is that the run neither fails nor takes the car away, and can still be finished.
    EXPECT_EQ(Label("LevelTimerText"), "0:00");
    EXPECT_FALSE(Run().FailedShown());
    EXPECT_TRUE(Car().canControl);
    EXPECT_TRUE(Enter("Finish"));
    EXPECT_TRUE(Run().Completed());
}

TEST_F(GamePlayMasterControlTest, SpeedAndGearFollowTheCarEveryFrame) {
    StartDriving(1);
    Car().speed = 87.9f;
    Car().currentGear = 3;
    // Called directly, with no frame in between, so the car's own simulation can't replace the
    // speed and gear set above.
    Run().CheckSpeedAndGear();
    EXPECT_EQ(Label("CarSpeedText"), "87 KPH");
    EXPECT_EQ(Label("CarGearText"), "3");
}

TEST_F(GamePlayMasterControlTest, NoTemplateOrPastThirtySendsThePlayerHomeAndBuildsNothing) {
    // 31 is past the limit of thirty; 13 is within it but past the fixture's twelve levels, so it
    // has no template.
    for (int n : {31, 13}) {
        StartRun(n);
        EXPECT_EQ(Run().GeneratedLevel.Get(), nullptr) << n;
        EXPECT_EQ(Run().playersCar.Get(), nullptr) << n;
        EXPECT_TRUE(GameManager::Instance->CameFromGamePlay);
        ASSERT_GE(SecondsUntil([this] { return !GamePlayMasterControl::instance && IsLoaded(BuildIndex::Classic::kHome); }), 0.0)
            << n;
        // Longer than the seven-second wait before the count, so whatever the abandoned run might
        // have left waiting comes due before the next pass.
        Seconds(7.5);
    }
}

TEST_F(GamePlayMasterControlTest, SoundAndMusicTogglesStoreOnOffValues) {
    // Only exactly 1 counts as on, so a stored 0.5 starts the run with the sound off and the
    // volume at 0.
    PreferenceStore::SetFloat(MasterSoundManager::kSoundVolumeKey, 0.5f);
    StartRun(1);
    EXPECT_TRUE(On("SoundOFF"));
    EXPECT_FALSE(On("SoundON"));
    EXPECT_EQ(MasterSoundManager::Instance->SFXSoundSource->Volume(), 0.0f);
    EXPECT_TRUE(On("MusicON"));
    Run().GamePlayChangeSound();
    EXPECT_EQ(PreferenceStore::GetFloat(MasterSoundManager::kSoundVolumeKey, -1.0f), 1.0f);
    EXPECT_TRUE(On("SoundON"));
    EXPECT_EQ(MasterSoundManager::Instance->SFXSoundSource->Volume(), 1.0f);
    Run().GamePlayChangeMusic();
    EXPECT_EQ(PreferenceStore::GetFloat(MasterSoundManager::kMusicVolumeKey, -1.0f), 0.0f);
    EXPECT_TRUE(On("MusicOFF"));
    EXPECT_EQ(MasterSoundManager::Instance->MusicSource->Volume(), 0.0f);
    // The icon-only toggle stores nothing.
    Run().ChangeSound();
    EXPECT_EQ(Run()._SoundVolume, 0);
    EXPECT_TRUE(On("SoundOFF"));
    EXPECT_EQ(PreferenceStore::GetFloat(MasterSoundManager::kSoundVolumeKey, -1.0f), 1.0f);
    // Leaves the icon off although the stored value is 1: it goes by _SoundVolume, not by the
    // preference.
    Run().SetGameSound();
    EXPECT_TRUE(On("SoundOFF"));
}

TEST_F(GamePlayMasterControlTest, ControlModeIconsFollowTheToggleAndTheSettingsPanel) {
    VehicleSettings::SetMobileModeIndex(0);
    StartRun(1);
    EXPECT_FALSE(ImageOn("ButtonControllerImage"));
    EXPECT_TRUE(ImageOn("SterringControllerImage"));
    Run().ChangeController();
    EXPECT_EQ(VehicleSettings::MobileMode(), MobileControlMode::SteeringWheel);
    EXPECT_TRUE(ImageOn("ButtonControllerImage"));
    EXPECT_FALSE(ImageOn("SterringControllerImage"));
    // The settings panel's change reaches the live run.
    ASSERT_TRUE(SettingsPanel::ClassicRunControls);
    // Storing the mode does not touch the icons; the panel has to call the hook that the live run
    // has set.
    VehicleSettings::SetMobileModeIndex(0);
    SettingsPanel::ClassicRunControls();
    EXPECT_TRUE(ImageOn("SterringControllerImage"));
    // Mode 1 has no icons and no switch, so the press changes neither the mode nor the images, and
    // the steering image from mode 0 stays.
    VehicleSettings::SetMobileModeIndex(1);
    Run().ChangeController();
    EXPECT_EQ(VehicleSettings::MobileMode(), MobileControlMode::Tilt);
    EXPECT_TRUE(ImageOn("SterringControllerImage"));
    Run().ReturnToHome();
    ASSERT_GE(SecondsUntil([] { return !GamePlayMasterControl::instance; }), 0.0);
    // The hook goes with the run; left set, it would call into a controller that no longer exists.
    EXPECT_FALSE(SettingsPanel::ClassicRunControls);
}

TEST_F(GamePlayMasterControlTest, NextLevelMovesOnOnlyWhileTheNextIsUnlocked) {
    AllGameLevelsInfo::Instance()->SetPP_UnlockedLevels(2);
    StartDriving(1);
    Run().NextLevel();
    EXPECT_EQ(AllGameLevelsInfo::Instance()->PP_CurrentLevelNumber(), 2);
    // Waits for the second level's own start, so that the next press reaches the new controller
    // and not the one being unloaded.
    ASSERT_GE(SecondsUntil([] { return Log::Contains("level_start2"); }), 0.0);
    Run().NextLevel();
    // Level 3 is still locked with two unlocked, so the selection stays at 2.
    EXPECT_EQ(AllGameLevelsInfo::Instance()->PP_CurrentLevelNumber(), 2);
}

TEST_F(GamePlayMasterControlTest, TheBannerComesAfterSixSeconds) {
    StartRun(1);
    // 5.9 s and 6.1 s bracket the delay from both sides.
    Seconds(5.9);
    EXPECT_FALSE(AdsScenario::State()["banner"]["shown"].get<bool>());
    Seconds(0.2);
    EXPECT_TRUE(AdsScenario::State()["banner"]["shown"].get<bool>());
}

}  // namespace
}  // namespace rr::test
