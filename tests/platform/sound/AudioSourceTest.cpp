/*
 * Ticks a small world at a fixed frame length and watches how a sound source's position, playing
 * state and registry entry follow. The clips are silent, since the tests read the source's state
 * and never its output. Started effects, live sources and the listener's pause and volume are
 * reached through static calls, so they outlive a single test. The fixture therefore drains the
 * started names before each test and restores the listener after it.
 */
#include "platform/sound/AudioSource.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/World.hpp"
#include "platform/sound/AudioListener.hpp"

using namespace rr;

namespace {

// Thirty of these frames make exactly the half second of the fixture's clip, which the frame
// counts below rely on.
constexpr double kFrame = 1.0 / 60;

// At 1000 samples a second the length in seconds maps to a round sample count: 0.5 gives 500
// samples.
std::shared_ptr<const AudioClip> Silence(const char* name, float seconds) {
    constexpr int kRate = 1000;
    return std::make_shared<const AudioClip>(name, kRate, std::vector<float>(size_t(seconds * kRate), 0.0f));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the source exists here. Names left by
    // earlier tests are thrown away, or they would appear in this test's list.
    AudioSourceTest() {
        AudioSource::TakeStartedEffects();
        source.clip = Silence("Beep", 0.5f);
    }
    // Runs even when a failed ASSERT leaves a test early, so a paused or quiet listener does not
    // carry over into the next one.
    ~AudioSourceTest() override {
        AudioListener::SetPaused(false);
        AudioListener::SetVolume(1.0f);
    }

    void Ticks(int frames) {
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }
    // Compares addresses without reading through the pointer, so it can also be asked about a
    // source that is already destroyed.
    static bool Lists(AudioSource* s) {
        const auto& live = AudioSource::LiveSources();
        return std::find(live.begin(), live.end(), s) != live.end();
    }

    // The order of these members matters: each initialiser uses the one before it.
    World world;
    Scene& scene = world.CreateScene("test");
    SceneObject& car = scene.CreateObject("Car");
    AudioSource& source = car.AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, AClipThatDoesNotLoopStopsAtItsEnd) {
    source.Play();
    // 29 frames are 0.483 s, just short of the 0.5 s clip. The next frame reaches the end, which
    // stops the source and rewinds it to 0.
    Ticks(29);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.PlaybackTime(), 29 * kFrame, 1e-5);
    Ticks(1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.0f);
}

TEST_F(AudioSourceTest, ALoopingClipPlaysOn) {
    source.loop = true;
    source.Play();
    Ticks(45);
    EXPECT_TRUE(source.IsPlaying());
    // 45 frames are 0.75 s, and one full pass of 0.5 s is taken off.
    EXPECT_NEAR(source.PlaybackTime(), 0.25f, 1e-4);
}

TEST_F(AudioSourceTest, PauseKeepsThePosition) {
    source.Play();
    Ticks(12);
    source.Pause();
    // Half a second passes here, enough to end the clip if the pause did not hold the position at
    // 12 frames, or 0.2 s.
    Ticks(30);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_NEAR(source.PlaybackTime(), 0.2f, 1e-4);
    source.UnPause();
    Ticks(6);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.PlaybackTime(), 0.3f, 1e-4);
}

TEST_F(AudioSourceTest, PlaysOnInRealTimeAtTimeScaleZero) {
    Time::SetTimeScale(0.0f);
    source.pitch = 2.0f;
    source.Play();
    Ticks(6);
    // 6 frames of 1/60 s times pitch 2 give 0.2 s, with the time scale of 0 left out of the sum.
    EXPECT_NEAR(source.PlaybackTime(), 0.2f, 1e-4) << "six real frames at double speed";
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySource) {
    source.Play();
    AudioListener::SetPaused(true);
    Ticks(10);
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.0f);
    AudioListener::SetPaused(false);
    Ticks(3);
    EXPECT_NEAR(source.PlaybackTime(), 3 * kFrame, 1e-5);
}

TEST_F(AudioSourceTest, StartedEffectsAreRecordedButMusicIsNot) {
    AudioSource& music = scene.CreateObject("Music").AddComponent<AudioSource>();
    music.category = SoundCategory::Music;
    music.clip = Silence("MenuMusic", 4.0f);
    source.Play();
    music.Play();
    // A one-shot is recorded even from a music source, while that source's own clip is not. The
    // null one-shot below adds no name, and a second start of the same clip is listed again.
    music.PlayOneShot(Silence("Coin", 0.1f));
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_EQ(AudioSource::TakeStartedEffects(), (std::vector<std::string>{"Beep", "Coin", "Beep"}));
    EXPECT_TRUE(AudioSource::TakeStartedEffects().empty());
}

// In a long game nobody takes the names: the list keeps the newest, in order, and no more.
TEST_F(AudioSourceTest, StartedEffectsUntakenKeepOnlyTheNewest) {
    // Two and a half times the limit, so the list has to drop old names more than once. A limit of
    // 4 would give 10 starts.
    const int played = int(AudioSource::kStartedLimit) * 5 / 2;
    for (int i = 0; i < played; ++i) {
        source.clip = Silence(("clip" + std::to_string(i)).c_str(), 0.01f);
        source.Play();
    }
    const std::vector<std::string> taken = AudioSource::TakeStartedEffects();
    ASSERT_LE(taken.size(), AudioSource::kStartedLimit);
    // The lower bound leaves room for dropping old names in batches instead of one at a time.
    ASSERT_GE(taken.size(), AudioSource::kStartedLimit / 2);
    // The last name must be that of the last start: with 10 starts and 3 names taken, they are
    // clip7, clip8 and clip9.
    for (size_t i = 0; i < taken.size(); ++i)
        ASSERT_EQ(taken[i], "clip" + std::to_string(played - int(taken.size()) + int(i))) << i;
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipUntilTheirEnd) {
    source.PlayOneShot(Silence("Click", 0.1f), 0.5f);
    // The source's own clip was never started, so the one-shot alone makes it count as playing.
    // Six frames then cover its 0.1 s.
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_EQ(source.OneShots().size(), 1u);
    EXPECT_FLOAT_EQ(source.OneShots()[0].volumeScale, 0.5f);
    Ticks(6);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.OneShots().empty());
}

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheRegistry) {
    AudioSource& music = scene.CreateObject("Music").AddComponent<AudioSource>();
    music.category = SoundCategory::Music;
    EXPECT_TRUE(Lists(&source));
    EXPECT_TRUE(Lists(&music));
    EXPECT_EQ(AudioSource::MusicSource(), &music);

    world.Destroy(music.Obj());
    // The registry is checked only after a full frame has followed the call to Destroy.
    Ticks(1);
    EXPECT_FALSE(Lists(&music));
    EXPECT_TRUE(Lists(&source));
    EXPECT_EQ(AudioSource::MusicSource(), nullptr);
}

TEST_F(AudioSourceTest, VolumesAreClampedAndMixed) {
    struct Case {
        float set;
        float kept;
    };
    for (const Case& c : {Case{0.4f, 0.4f}, Case{1.5f, 1.0f}, Case{-2.0f, 0.0f}}) {
        source.SetVolume(c.set);
        EXPECT_FLOAT_EQ(source.Volume(), c.kept) << c.set;
    }
    source.SetVolume(0.8f);
    AudioListener::SetVolume(0.5f);
    // The source's 0.8 times the listener's 0.5.
    EXPECT_FLOAT_EQ(source.MixVolume(), 0.4f);
    source.mute = true;
    EXPECT_FLOAT_EQ(source.MixVolume(), 0.0f);
    AudioListener::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheFirstFrameAndDisablingStops) {
    AudioSource& hum = scene.CreateObject("Engine").AddComponent<AudioSource>();
    hum.clip = Silence("EngineHum", 1.0f);
    hum.loop = true;
    hum.playOnAwake = true;  // set after adding: it still plays, as the source starts next frame
    Ticks(1);
    EXPECT_TRUE(hum.IsPlaying());
    EXPECT_EQ(AudioSource::TakeStartedEffects(), std::vector<std::string>{"EngineHum"});

    hum.Obj().SetActive(false);
    // No tick comes between, so switching the object off must stop the sound at once, and
    // switching it on again below must start it at once.
    EXPECT_FALSE(hum.IsPlaying());
    hum.Play();
    hum.PlayOneShot(Silence("Horn", 0.2f));
    EXPECT_FALSE(hum.IsPlaying()) << "an inactive source does not play";
    EXPECT_TRUE(AudioSource::TakeStartedEffects().empty());
    hum.Obj().SetActive(true);
    EXPECT_TRUE(hum.IsPlaying());
}

}  // namespace
