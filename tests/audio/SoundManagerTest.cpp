/*
 * Drives the sound manager frame by frame and checks which track or effect it picks, how volumes
 * are stored and applied, and how fades run. The manager is added to a scene, given test clips and
 * ticked once, because stored volumes reach it only in that first frame. After that a test makes
 * calls and ticks the world to let fades and playback advance. Preferences, the time scale, the
 * list of started effects and the menu query are static state shared between tests, so the fixture
 * sets or restores them.
 */
#include "audio/SoundManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "audio/AudioTestClips.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/store/PreferenceStore.hpp"

using namespace rr;

namespace {

constexpr double kFrame = 1.0 / 60;

class SoundManagerTest : public ::testing::Test {
protected:
    // The store is in memory and emptied, so each test begins as a fresh install. Taking the
    // started effects discards those an earlier test left in the list.
    SoundManagerTest() {
        PreferenceStore::Open(":memory:");
        PreferenceStore::DeleteAll();
        AudioSource::TakeStartedEffects();
        // Reads the member at each query, so a test can change the answer between two starts of
        // music.
        SoundManager::MainMenuPresent = [this] { return menuPresent; };
    }
    ~SoundManagerTest() override {
        // The query captured this fixture and must not outlive it.
        SoundManager::MainMenuPresent = nullptr;
        // A test that fails while time is halted would otherwise leave it halted for the next one.
        Time::SetTimeScale(1.0f);
    }

    // The manager as the persistent scene holds it, started (its first frame has run).
    SoundManager& Start(int musicTracks = 3) {
        SoundManager& m = SoundManager::AddTo(scene.CreateObject("Persistent"));
        // The clips must be in place before the tick that starts the manager.
        m.audioClips = test::TestClips(musicTracks);
        world.Tick(kFrame);
        return m;
    }
    // Rounds to the nearest whole number of ticks, so that an inexact quotient does not lose a
    // frame: 4.9 s at 1/144 s is 705.6, which gives 706 ticks.
    void Seconds(double seconds, double frame = kFrame) {
        for (int i = 0, n = int(std::lround(seconds / frame)); i < n; ++i) world.Tick(frame);
    }

    bool menuPresent = false;
    // Must be declared before the scene, whose initializer uses it.
    World world;
    Scene& scene = world.CreateScene("persistent");
};

TEST_F(SoundManagerTest, PersistentObjectsHoldTheTwoSourcesByCategory) {
    SoundManager& m = Start();
    EXPECT_EQ(SoundManager::Instance, &m);
    ASSERT_NE(m.MusicSource, nullptr);
    ASSERT_NE(m.SFXSource, nullptr);
    EXPECT_EQ(m.MusicSource->category, SoundCategory::Music);
    EXPECT_TRUE(m.MusicSource->loop);
    EXPECT_EQ(m.SFXSource->category, SoundCategory::Effect);
    EXPECT_EQ(m.MusicSource->Obj().Name(), "MusicSource");
    EXPECT_EQ(m.SFXSource->Obj().Name(), "SFXSource");
    EXPECT_FALSE(m.MusicSource->IsPlaying()) << "no music starts on its own";
}

// Needs a world built with its own scene list, so it does without the fixture and prepares the
// preferences itself.
TEST(SoundManagerScene, ALoadedPersistentSceneGivesTheInstance) {
    PreferenceStore::Open(":memory:");
    PreferenceStore::DeleteAll();
    PreferenceStore::SetFloat("SFXVolume", 0.5f);
    World world({SceneBuild{"persistent", [](Scene& scene) { SoundManager::AddTo(scene).audioClips = test::TestClips(); }}});
    const auto load = world.LoadSceneAsync(0, LoadMode::Additive);
    // The load completes during some tick. The limit of ten makes a load that never ends fail the
    // test instead of hanging it.
    for (int i = 0; i < 10 && !load->IsDone(); ++i) world.Tick(kFrame);
    ASSERT_TRUE(load->IsDone());
    ASSERT_NE(SoundManager::Instance, nullptr);
    // One more frame starts the manager, which then passes the stored 0.5 to its source.
    world.Tick(kFrame);
    EXPECT_FLOAT_EQ(SoundManager::Instance->SFXSource->Volume(), 0.5f);
    SoundManager::Instance->PlaySFX(AudioClipType::Checkpoint);
    EXPECT_EQ(AudioSource::MusicSource(), SoundManager::Instance->MusicSource);
    world.UnloadSceneAsync(0);
    for (int i = 0; i < 10; ++i) world.Tick(kFrame);
    // The static pointer must be cleared with the scene, or later callers would reach a destroyed
    // manager.
    EXPECT_EQ(SoundManager::Instance, nullptr);
}

TEST_F(SoundManagerTest, FreshInstallHasFullVolumesAndAnEffectsChangeIsStored) {
    SoundManager& m = Start();
    EXPECT_FLOAT_EQ(m.musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(m.sfxVolume, 1.0f);
    EXPECT_FLOAT_EQ(m.MusicSource->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(m.SFXSource->Volume(), 1.0f);

    m.SetSFXVolume(0.4f);
    // The fallback of -1 is no valid volume, so a key that was never written cannot pass for a
    // stored one.
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("SFXVolume", -1.0f), 0.4f);
    EXPECT_FLOAT_EQ(m.SFXSource->Volume(), 0.4f);
    // The car's share is the effects volume over the division factor: 0.4 / 2 = 0.2.
    EXPECT_FLOAT_EQ(m.CarSFX(), 0.2f);
    EXPECT_FLOAT_EQ(SoundManager::CarSFXDivisionFactor(), 2.0f);
}

TEST_F(SoundManagerTest, StoredVolumesReplaceTheDefaultsBeforeTheFirstFrame) {
    PreferenceStore::SetFloat("MusicVolume", 0.3f);
    PreferenceStore::SetFloat("SFXVolume", 0.6f);
    // Does not use Start, which would already have run the first frame. Until that frame the field
    // holds its initial 0.5, whatever is stored.
    SoundManager& m = SoundManager::AddTo(scene.CreateObject("Persistent"));
    EXPECT_FLOAT_EQ(m.musicVolume, 0.5f);
    world.Tick(kFrame);
    EXPECT_FLOAT_EQ(m.musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(m.sfxVolume, 0.6f);
    EXPECT_FLOAT_EQ(m.MusicSource->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(m.SFXSource->Volume(), 0.6f);
}

TEST_F(SoundManagerTest, VolumesOutsideTheRangeChangeNothing) {
    SoundManager& m = Start();
    m.SetMusicVolume(0.7f);
    m.SetSFXVolume(0.7f);
    // NaN has its own case because it compares false with both limits, so a test for "below 0 or
    // above 1" alone would let it in. A refused value must leave all three places alone: the
    // field, the source and the store.
    for (float bad : {1.5f, -0.1f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        m.SetMusicVolume(bad);
        m.SetSFXVolume(bad);
        EXPECT_FLOAT_EQ(m.musicVolume, 0.7f);
        EXPECT_FLOAT_EQ(m.sfxVolume, 0.7f);
        EXPECT_FLOAT_EQ(m.MusicSource->Volume(), 0.7f);
        EXPECT_FLOAT_EQ(m.SFXSource->Volume(), 0.7f);
        EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("MusicVolume", -1.0f), 0.7f);
        EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("SFXVolume", -1.0f), 0.7f);
    }
}

TEST_F(SoundManagerTest, MusicVolumeZeroStopsTheMusicAndALaterOneStartsIt) {
    SoundManager& m = Start();
    m.PlayMusic();
    ASSERT_TRUE(m.MusicSource->IsPlaying());
    m.SetMusicVolume(0.0f);
    EXPECT_FALSE(m.MusicSource->IsPlaying());
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("MusicVolume", -1.0f), 0.0f);
    // Raising the volume from zero starts the source again without another call to PlayMusic.
    m.SetMusicVolume(0.3f);
    EXPECT_TRUE(m.MusicSource->IsPlaying());
    EXPECT_FLOAT_EQ(m.MusicSource->Volume(), 0.3f);
}

TEST_F(SoundManagerTest, PlayMusicAtVolumeZeroChoosesTheTrackButStaysSilent) {
    SoundManager& m = Start();
    m.SetMusicVolume(0.0f);
    m.PlayMusic();
    // Track 0 belongs to the menu. No menu is present here, so the first choice is track 1.
    EXPECT_EQ(m.MusicSource->clip->Name(), "Track1");
    EXPECT_FALSE(m.MusicSource->IsPlaying());
}

TEST_F(SoundManagerTest, PlaySFXCutsOffTheEffectPlayingAndIgnoresUnknownTypes) {
    SoundManager& m = Start();
    // Set beforehand to show that PlaySFX turns looping off.
    m.SFXSource->loop = true;
    m.PlaySFX(AudioClipType::MissionStart);
    m.PlaySFX(AudioClipType::Blast);
    EXPECT_EQ(m.SFXSource->clip->Name(), "Blast");
    EXPECT_FALSE(m.SFXSource->loop);
    EXPECT_TRUE(m.SFXSource->IsPlaying());
    // The count is the first number past the last type, and -1 lies just below the first. Neither
    // may touch the clip that is set.
    m.PlaySFX(static_cast<AudioClipType>(kAudioClipTypeCount));
    m.PlaySFX(static_cast<AudioClipType>(-1));
    EXPECT_EQ(m.SFXSource->clip->Name(), "Blast");
    // An effect is listed when it starts, so the one that was cut off is there too, while the two
    // unknown types add nothing.
    EXPECT_EQ(AudioSource::TakeStartedEffects(), (std::vector<std::string>{"MissionStart", "Blast"}));
}

TEST_F(SoundManagerTest, PlaySFXWithEffectsOffSetsTheClipAndPlaysNothing) {
    SoundManager& m = Start();
    m.SetSFXVolume(0.0f);
    m.PlaySFX(AudioClipType::GoSound);
    EXPECT_EQ(m.SFXSource->clip->Name(), "GoSound");
    EXPECT_FALSE(m.SFXSource->IsPlaying());
    EXPECT_TRUE(AudioSource::TakeStartedEffects().empty());
}

// The two lists run in step, with one entry for each start of music: the menu's presence and the
// track number expected from it.
struct TrackCase {
    int clips;
    std::vector<bool> inMenu;  // whether a main menu is present at each start of music
    std::vector<int> tracks;
};

class TrackChoice : public SoundManagerTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(TrackChoice, FollowsTheMenuAndCyclesGameplayTracks) {
    const TrackCase& c = GetParam();
    SoundManager& m = Start(c.clips);
    EXPECT_EQ(m.totalMusicClips, c.clips);
    std::vector<int> chosen;
    for (size_t i = 0; i < c.inMenu.size(); ++i) {
        // Has to be set before the start, as the track is chosen during that call.
        menuPresent = c.inMenu[i];
        if (i % 2) m.PlayMusicSmooth(); else m.PlayMusic();  // both choose the same way
        chosen.push_back(m.currentMusicTrack);
        ASSERT_NE(m.MusicSource->clip, nullptr);
        EXPECT_EQ(m.MusicSource->clip->Name(), "Track" + std::to_string(m.currentMusicTrack));
    }
    EXPECT_EQ(chosen, c.tracks);
}

// Gameplay moves to the next track and returns to 1 after the last, skipping the menu's track 0:
// three clips give 1, 2, 1, 2. A start in the menu goes back to 0, so gameplay after it begins at
// 1 again. With two clips, 1 is the only gameplay track and repeats.
INSTANTIATE_TEST_SUITE_P(
    Tracks, TrackChoice,
    ::testing::Values(TrackCase{3, {false, false, false, false}, {1, 2, 1, 2}},
                      TrackCase{3, {true, true, true}, {0, 0, 0}},
                      TrackCase{3, {false, true, false, false}, {1, 0, 1, 2}},
                      TrackCase{2, {false, false, false}, {1, 1, 1}},
                      // A single track: gameplay keeps it rather than reaching past the end.
                      TrackCase{1, {false, false, true, false}, {0, 0, 0, 0}}));

TEST_F(SoundManagerTest, WithoutMusicClipsStartingMusicDoesNothing) {
    SoundManager& m = Start(0);
    m.PlayMusic();
    m.PlayMusicSmooth();
    EXPECT_EQ(m.currentMusicTrack, 0);
    EXPECT_EQ(m.MusicSource->clip, nullptr);
    EXPECT_FALSE(m.MusicSource->IsPlaying());
}

// Holds the tick length, the direction, the length of the fade in seconds and the range its final
// volume must fall in.
struct FadeCase {
    double frame;
    bool rise;
    double seconds;
    double fractionLow, fractionHigh;  // where the volume ends, as a share of the target or start
};

class Fade : public SoundManagerTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fade, EndsShortOfItsTargetWhateverTheFrameRate) {
    const FadeCase& c = GetParam();
    SoundManager& m = Start();
    // A volume below 1 shows that the fade is measured against the chosen volume: a rise must end
    // between 0.72 and 0.748, a fall between 0.16 and 0.192.
    m.SetMusicVolume(0.8f);
    if (c.rise) {
        m.PlayMusicSmooth();
        EXPECT_FLOAT_EQ(m.MusicSource->Volume(), 0.0f) << "the first step, in the same frame, moves nothing";
    } else {
        m.PlayMusic();
        m.PauseMusicSmooth();
    }
    EXPECT_TRUE(m.LerpVolumeRoutine.IsRunning());
    // Looks at both sides of the end. A rise of 5 s is checked after 4.9 s and again after 5.2 s,
    // which leaves room for rounding to whole frames.
    Seconds(c.seconds - 0.1, c.frame);
    EXPECT_TRUE(m.MusicSource->IsPlaying());
    Seconds(0.3, c.frame);
    EXPECT_FALSE(m.LerpVolumeRoutine.IsRunning());
    EXPECT_EQ(m.MusicSource->IsPlaying(), c.rise) << "a fall stops the source at its end";
    const float share = m.MusicSource->Volume() / 0.8f;
    EXPECT_GE(share, c.fractionLow);
    EXPECT_LE(share, c.fractionHigh);
    Seconds(2.0, c.frame);
    EXPECT_FLOAT_EQ(m.MusicSource->Volume() / 0.8f, share) << "the volume stays where the fade left it";
}

// The ranges enclose 1 - e^(-5/2) = 0.918 for the rise and e^(-3/2) = 0.223 for the fall. They are
// the same for each tick length, so a fade that depended on the frame rate would miss them.
INSTANTIATE_TEST_SUITE_P(Fades, Fade,
                         ::testing::Values(FadeCase{1.0 / 60, true, 5.0, 0.90, 0.935},
                                           FadeCase{1.0 / 30, true, 5.0, 0.90, 0.935},
                                           FadeCase{1.0 / 144, true, 5.0, 0.90, 0.935},
                                           FadeCase{1.0 / 60, false, 3.0, 0.20, 0.24},
                                           FadeCase{1.0 / 30, false, 3.0, 0.20, 0.24}));

TEST_F(SoundManagerTest, ResumingDuringTheFallAbandonsItAndRisesFromSilence) {
    SoundManager& m = Start();
    m.PlayMusic();
    m.PauseMusicSmooth();
    Seconds(1.5);
    ASSERT_LT(m.MusicSource->Volume(), 1.0f);
    m.ResumeMusic();
    EXPECT_FLOAT_EQ(m.MusicSource->Volume(), 0.0f);
    EXPECT_TRUE(m.MusicSource->IsPlaying());
    // The fall takes 3 s and was left at 1.5 s. These 2 s go beyond its end, where it would have
    // stopped the source had it still been running.
    Seconds(2.0);  // past the abandoned fall's end
    EXPECT_TRUE(m.MusicSource->IsPlaying());
    EXPECT_GT(m.MusicSource->Volume(), 0.0f);
    // With the 2 s above this makes 5.5 s, more than the 5 s a rise takes.
    Seconds(3.5);
    EXPECT_TRUE(m.MusicSource->IsPlaying());
    EXPECT_NEAR(m.MusicSource->Volume(), 0.92f, 0.02f);
}

TEST_F(SoundManagerTest, AFadeHaltsWhileTheTimeScaleIsZero) {
    SoundManager& m = Start();
    m.PlayMusicSmooth();
    Seconds(1.0);
    const float before = m.MusicSource->Volume();
    ASSERT_GT(before, 0.0f);
    Time::SetTimeScale(0.0f);
    // Twice the length of a whole rise, so a fade that ignored the time scale would have finished
    // here.
    Seconds(10.0);
    EXPECT_FLOAT_EQ(m.MusicSource->Volume(), before);
    EXPECT_TRUE(m.LerpVolumeRoutine.IsRunning());
    Time::SetTimeScale(1.0f);
    // Together with the second before the halt this is 5.5 s of running time, enough to end the
    // rise. The halted 10 s do not count.
    Seconds(4.5);
    EXPECT_FALSE(m.LerpVolumeRoutine.IsRunning());
    EXPECT_NEAR(m.MusicSource->Volume(), 0.92f, 0.02f);
}

TEST_F(SoundManagerTest, PauseMusicHoldsTheTrackWhereItIs) {
    SoundManager& m = Start();
    m.PlayMusic();
    Seconds(1.0);
    m.PauseMusic();
    EXPECT_TRUE(m.MusicSource->IsPaused());
    EXPECT_FALSE(m.MusicSource->IsPlaying());
    // The position is kept, where a stop and restart would put it near 0.
    EXPECT_GT(m.MusicSource->PlaybackTime(), 0.9f);
}

TEST_F(SoundManagerTest, ResumingAfterAPauseGoesOnWhereTheTrackWas) {
    SoundManager& m = Start();
    m.PlayMusic();
    Seconds(1.0);
    m.PauseMusic();
    const float pausedAt = m.MusicSource->PlaybackTime();
    Seconds(2.0);
    m.ResumeMusic();
    EXPECT_TRUE(m.MusicSource->IsPlaying());
    // Neither the 2 s spent paused nor the resume itself may move the position.
    EXPECT_FLOAT_EQ(m.MusicSource->PlaybackTime(), pausedAt);
    Seconds(0.5);
    // The tolerance of 0.05 s equals three frames.
    EXPECT_NEAR(m.MusicSource->PlaybackTime(), pausedAt + 0.5f, 0.05f);
}

TEST_F(SoundManagerTest, ClicksPlayOnTheMenusBusAndOtherEffectsOnTheEffectsBus) {
    SoundManager& m = Start();
    m.PlaySFX(AudioClipType::ButtonPress);
    EXPECT_EQ(m.SFXSource->category, SoundCategory::Ui);
    // Both kinds of effect share one source, so each call has to set the category anew. Going from
    // a click to a blast and back shows that neither sticks.
    m.PlaySFX(AudioClipType::Blast);
    EXPECT_EQ(m.SFXSource->category, SoundCategory::Effect);
    m.PlaySFX(AudioClipType::NextButton);
    EXPECT_EQ(m.SFXSource->category, SoundCategory::Ui);
}

TEST_F(SoundManagerTest, SceneEventsReachTheMusicByName) {
    SoundManager& m = Start();
    // An empty message means the call succeeded. The operations are found by string, so the
    // compiler cannot notice a name that no longer matches.
    EXPECT_EQ(Operations::Call("SoundManager.PlayMusic").message(), "");
    EXPECT_TRUE(m.MusicSource->IsPlaying());
    EXPECT_EQ(Operations::Call("SoundManager.MusicVolume", {0.25f}).message(), "");
    EXPECT_FLOAT_EQ(m.musicVolume, 0.25f);
}

}  // namespace
