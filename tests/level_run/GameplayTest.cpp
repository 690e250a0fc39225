/*
 * Runs the booted game frame by frame through a level's countdown, pause, time-out and hand-over
 * to the next level, and checks what shows, sounds and is reported. StartLevel stops as the
 * countdown begins, with the car still held; StartDriving goes on until the car is released and
 * drops the triggers fired so far. The tests then move time on with Frame and Seconds and read the
 * game through Run, Car and LevelData, which dereference the current instances and so need a
 * loaded level. Triggers and started sounds are read by taking them, so a second take sees just
 * what came in between.
 */
#include "level_run/Gameplay.hpp"

#include <gtest/gtest.h>

#include "LevelRunFixture.hpp"
#include "loading/BuildIndex.hpp"
#include "menus/InformationPanel.hpp"
#include "platform/core/Clock.hpp"

namespace rr {
namespace {

class GameplayTest : public test::LevelRunFixture {};

// One moment of the countdown: what the player sees and hears, and whether the car is free.
struct CountdownStep {
    int frame;
    std::string sprite;
    std::vector<std::string> sounds;
    bool carHeld;
};

// Logs changes rather than frames: a step is added when the sprite or the hold on the car differs
// from the last step, or when a countdown sound starts. The log must then match the expected table
// row by row.
TEST_F(GameplayTest, CountsDownOneSecondApartAndReleasesTheCarASecondAfterGo) {
    StartLevel(0);
    // The countdown's own sounds; the car's engine sounds play along.
    auto countdownSounds = [] {
        std::vector<std::string> sounds;
        // Taking empties the list of started sounds. If they stayed in it, the first MissionStart
        // would turn up again on each later frame and add a step every time.
        for (std::string& name : AudioSource::TakeStartedEffects())
            if (name == "MissionStart" || name == "GoSound") sounds.push_back(name);
        return sounds;
    };
    std::vector<CountdownStep> seen;
    seen.push_back({0, Run().levelStartCountdownImage.Get()->sprite, countdownSounds(), Car().Body().IsKinematic()});
    for (int frame = 1; frame <= 250; ++frame) {
        Frame();
        // A reference into the vector, so it must not be read after the push_back below, which may
        // move the elements.
        const CountdownStep& last = seen.back();
        const bool held = Car().Body().IsKinematic();
        std::vector<std::string> sounds = countdownSounds();
        const Image* image = Run().levelStartCountdownImage.Get();
        if (image->sprite != last.sprite || held != last.carHeld || !sounds.empty())
            seen.push_back({frame, image->sprite, sounds, held});
    }
    // The first digit comes as the countdown starts; a scaled wait of 1 s at 60 frames a
    // second ends on the 60th frame after it.
    const std::vector<CountdownStep> expected = {
        {0, "Countdown3", {"MissionStart"}, true},
        {60, "Countdown2", {"MissionStart"}, true},
        {120, "Countdown1", {"MissionStart"}, true},
        {180, "CountdownGo", {"GoSound"}, true},
        {240, "CountdownGo", {}, false},
    };
    std::string dump;
    for (const CountdownStep& s : seen) {
        dump += std::to_string(s.frame) + " " + s.sprite + " " + (s.carHeld ? "held" : "free");
        for (const std::string& sound : s.sounds) dump += " " + sound;
        dump += "\n";
    }
    // A fatal check, because the loop below indexes seen up to expected.size(). The dump prints
    // the whole log when the counts differ.
    ASSERT_EQ(seen.size(), expected.size()) << dump;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_NEAR(seen[i].frame, expected[i].frame, 1);
        EXPECT_EQ(seen[i].sprite, expected[i].sprite);
        EXPECT_EQ(seen[i].sounds, expected[i].sounds);
        EXPECT_EQ(seen[i].carHeld, expected[i].carHeld);
    }
    EXPECT_TRUE(Shown("MainPanel"));
    EXPECT_FALSE(Shown("levelStartCountdownImage"));
    EXPECT_FALSE(Car().permanentGas);
    // About ten frames have passed since the release, yet the time is still whole: it goes down in
    // steps of a second, not a little each frame.
    EXPECT_FLOAT_EQ(Run().currentTime, static_cast<float>(LevelData().LevelTime));
    EXPECT_EQ(Text("levelTimerText"), Gameplay::FormatTime(static_cast<float>(LevelData().LevelTime)))
        << "the clock shows the level's whole time as the car is released";
}

TEST_F(GameplayTest, HoldsTheThrottleOpenAndHidesTheHudThroughTheCountdown) {
    StartLevel(0);
    Seconds(1.5);
    EXPECT_TRUE(Car().permanentGas);
    EXPECT_TRUE(Car().Body().IsKinematic());
    EXPECT_FALSE(Shown("MainPanel"));
    EXPECT_TRUE(Shown("levelStartCountdownImage"));
    EXPECT_TRUE(Has(TakeTriggers(), "fadeEffect"));
}

// The engine is heard starting as the countdown begins and then idles, however hard the
// held throttle revs it, until the car is released.
TEST_F(GameplayTest, TheEngineStartsWithTheCountdownAndIdlesThroughIt) {
    AudioSource::TakeStartedEffects();
    StartLevel(0);
    // StartLevel empties the list just before it loads the level, so this holds what started
    // between the load and the beginning of the countdown.
    const std::vector<std::string> started = AudioSource::TakeStartedEffects();
    const std::string start = Car().engineStartSound->clip->Name();
    EXPECT_TRUE(Has(started, start)) << start;
    // 170 frames end well before the release at about frame 240, so the car is held throughout.
    for (int frame = 0; frame < 170; ++frame) {
        Frame();
        ASSERT_TRUE(Car().Body().IsKinematic()) << frame;
        ASSERT_FLOAT_EQ(Car().EngineSound().SoundRpm(), Car().Template().IdleBandRpm()) << frame;
        ASSERT_FLOAT_EQ(Car().engineSoundHigh->LayerGain(), 0.0f) << frame;
    }
    Seconds(4.0);
    EXPECT_FALSE(Car().Body().IsKinematic());
    EXPECT_GT(Car().EngineSound().SoundRpm(), Car().Template().IdleBandRpm()) << "driving, it follows the engine";
}

// level counts from 0, while the text and the event count from 1: level 4 gives "LEVEL 5" and
// "level_start5".
struct AcceptCase {
    int level;
    std::string levelText;
    std::string event;
    bool nextButton;
};

TEST_F(GameplayTest, AnnouncesTheSelectedLevel) {
    const AcceptCase cases[] = {
        {0, "LEVEL 1", "level_start1", true},
        {4, "LEVEL 5", "level_start5", true},
        {11, "LEVEL 12", "level_start12", false},  // the last level has no next one
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.levelText);
        StartLevel(c.level);
        EXPECT_EQ(Text("levelNumberText"), c.levelText);
        // The events are gathered since the test began, across the cases, so a count of 1 holds
        // because no level appears twice in the table.
        EXPECT_EQ(EventCount(c.event), 1);
        EXPECT_EQ(Events().back(), c.event);
        EXPECT_EQ(Run().NextMissionButton.Get()->ActiveSelf(), c.nextButton);
        EXPECT_EQ(Run().OPEN_PAUSE_PANEL, Animator::StringToHash("openpause"));
        EXPECT_EQ(Run().FADE_EFFECT_PANEL, Animator::StringToHash("fadeEffect"));
    }
}

TEST_F(GameplayTest, ALevelThatIsNotInTheBuildSaysSoAndGoesBackToTheMenu) {
    for (int level : {12, 40, -1}) {
        SCOPED_TRACE(level);
        S_AllLevels::Instance()->SetPP_CurrentLevelNumber(level);
        LoadLevelScene();
        ASSERT_GE(FramesUntil([] { return Gameplay::Instance != nullptr; }, kRunFrameLimit), 0);
        EXPECT_FALSE(Run().LevelAccepted());
        ASSERT_NE(InformationPanel::Instance, nullptr);
        EXPECT_EQ(InformationPanel::Instance->Heading, "ERROR");
        EXPECT_EQ(InformationPanel::Instance->Paragraph, "Level not Found");
        EXPECT_EQ(Run().OPEN_PAUSE_PANEL, 0) << "no trigger ids for a level that was not accepted";
        // The next number is loaded only once this level is gone; otherwise the wait for an
        // Instance would be met at once by the old one.
        ASSERT_GE(FramesUntil([this] { return AtMainMenu() && !IsLoaded(BuildIndex::kGameplay); }, kRunFrameLimit), 0);
        // rfind with position 0 can match only at the front, so it returns 0 exactly when the
        // event begins with level_start.
        for (const std::string& event : Events()) EXPECT_NE(event.rfind("level_start", 0), 0u) << event;
    }
}

TEST_F(GameplayTest, PauseFreezesTheCountdownUntilResume) {
    StartLevel(0);
    Seconds(1.5);
    ASSERT_EQ(Run().levelStartCountdownImage.Get()->sprite, "Countdown2");
    Run().Pause();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Has(TakeTriggers(), "openpause"));
    Seconds(5);
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(Run().levelStartCountdownImage.Get()->sprite, "Countdown2");
    EXPECT_TRUE(Car().Body().IsKinematic());
    Run().Resume();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Has(TakeTriggers(), "closepause"));
    // Half a second of the digit was left when the game paused.
    const int frames = FramesUntil([this] { return Run().levelStartCountdownImage.Get()->sprite == "Countdown1"; });
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_FALSE(Shown("PausePanel"));
}

TEST_F(GameplayTest, PauseFreezesTheLevelTimerAndSwapsTheBanners) {
    StartDriving(0);
    Seconds(2.5);
    ASSERT_EQ(Text("levelTimerText"), ClockAfter(2));
    ASSERT_TRUE(Click("PauseButton"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(RectangleShown());
    EXPECT_FALSE(Car().allAudioSources.Get()->ActiveSelf());
    Seconds(5);
    EXPECT_EQ(Text("levelTimerText"), ClockAfter(2));
    ASSERT_TRUE(Click("ResumeButton"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(BannerShown());
    EXPECT_FALSE(RectangleShown());
    EXPECT_TRUE(Run().mainCamera.Get()->Enabled());
    // 2.5 s before the pause and 0.6 s after it make 3.1 s, just past the third tick. Had the
    // pause counted, the clock would read about five seconds less.
    Seconds(0.6);
    EXPECT_EQ(Text("levelTimerText"), ClockAfter(3));
}

TEST_F(GameplayTest, TheTimerShowsTheTimeLeftAndTimeUpFailsTheLevel) {
    StartLevel(0);
    // Shortened while the countdown still runs, because the clock must not have taken its start
    // value from LevelTime yet.
    LevelData().LevelTime = 2;
    ASSERT_GE(FramesUntil([this] { return !Car().Body().IsKinematic(); }), 0);
    TakeTriggers();
    Seconds(1);
    EXPECT_EQ(Text("levelTimerText"), "0:01");
    EXPECT_FALSE(Run().MissionFailedShown());
    Seconds(1);
    EXPECT_EQ(Text("levelTimerText"), "0:00");
    EXPECT_TRUE(Run().MissionFailedShown());
    EXPECT_EQ(Text("MissionFailReasonText"), "TImes Up");
    EXPECT_TRUE(Has(TakeTriggers(), "openmissionfailed"));
    EXPECT_FALSE(Shown("MainPanel"));
    EXPECT_FALSE(Run().mainCamera.Get()->Enabled());
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(RectangleShown());
    Frames(2);
    EXPECT_TRUE(Shown("MissionFailedPanel"));
}

// Fractions are cut off, not rounded, so 59.9 stays at 0:59. Minutes have no leading zero and do
// not roll over into hours: 6000 s is 100 minutes, shown as 100:00.
TEST_F(GameplayTest, FormatsTimesAsMinutesAndTwoDigitSeconds) {
    const std::pair<float, const char*> cases[] = {
        {125.0f, "2:05"}, {59.0f, "0:59"}, {600.0f, "10:00"}, {0.0f, "0:00"},
        {59.9f, "0:59"},  {60.0f, "1:00"}, {3599.0f, "59:59"}, {6000.0f, "100:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Gameplay::FormatTime(seconds), text) << seconds;
}

// unlocked is a count, while level and next are numbers from 0: with 3 unlocked the playable
// levels are 0 to 2, so 0 moves on to 1 and 2 stays at 2.
struct NextCase {
    int level;
    int unlocked;
    int next;
};

TEST_F(GameplayTest, NextMissionMovesOnOnlyToAPlayableLevel) {
    const NextCase cases[] = {
        {0, 3, 1},
        {2, 3, 2},  // the newest playable level: played again
        {0, 1, 0},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.level);
        S_AllLevels::Instance()->SetPP_UnlockedLevels(c.unlocked);
        StartLevel(c.level);
        Run().NextMission();
        EXPECT_EQ(S_AllLevels::Instance()->PP_CurrentLevelNumber(), c.next);
        // The level is left through an interstitial; the load goes on once it closes.
        ASSERT_GE(FramesUntil([this] { return ShowingAd(AdFormat::Interstitial); }, kRunFrameLimit), 0);
        ASSERT_EQ(Network().CloseShowing(), "");
        // The old Gameplay has to go first, since its own TimerRoutine could otherwise satisfy the
        // next wait and the label would be read from the level being left.
        ASSERT_GE(FramesUntil([] { return Gameplay::Instance == nullptr; }, kRunFrameLimit), 0);
        ASSERT_GE(FramesUntil([] { return Gameplay::Instance && Gameplay::Instance->TimerRoutine.IsRunning(); },
                              kRunFrameLimit),
                  0);
        EXPECT_EQ(Text("levelNumberText"), "LEVEL " + std::to_string(c.next + 1));
    }
}

}  // namespace
}  // namespace rr
