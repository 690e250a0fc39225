// The mix as a listener hears it: voices placed round the head, fading with distance, the
// buses balanced, loud effects ducking the music, and no step when a voice ends.
#include "platform/sound/SoundMixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/sound/AudioClip.hpp"
#include "platform/sound/ClipBank.hpp"
#include "platform/sound/ClipRecipe.hpp"
#include "support/ToneMeter.hpp"

namespace rr {
namespace {

std::shared_ptr<const AudioClip> Tone(float hz, double seconds, float level = 0.5f, int rate = 48000) {
    std::vector<float> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = level * std::sin(2.0 * std::numbers::pi * hz * double(i) / rate);
    return std::make_shared<AudioClip>("tone", rate, s, true);
}

VoiceRequest Voice(const void* key, std::shared_ptr<const AudioClip> clip, SoundCategory bus) {
    VoiceRequest v;
    v.key = key;
    v.clip = std::move(clip);
    v.volume = 1.0f;
    v.loop = true;
    v.bus = bus;
    return v;
}

struct Power {
    double left = 0.0, right = 0.0;
};

Power Measure(const std::vector<float>& out, size_t from = 0) {
    Power p;
    for (size_t i = 2 * from; i + 1 < out.size(); i += 2) {
        p.left += out[i] * out[i];
        p.right += out[i + 1] * out[i + 1];
    }
    return p;
}

class SoundMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string note;
        ASSERT_TRUE(mixer.Open(false, note)) << note;
    }
    std::vector<float> Play(MixScene scene, int frames) {
        mixer.Submit(std::move(scene));
        std::vector<float> out(2 * size_t(frames));
        mixer.Render(out.data(), frames);
        return out;
    }
    SoundMixer mixer;
    int key = 0;
};

TEST_F(SoundMixerTest, AVoiceToTheRightIsLouderOnTheRightAndFartherIsQuieter) {
    auto clip = Tone(300.0f, 1.0);
    MixScene scene;
    scene.snapshot = MixSnapshot::Driving;
    VoiceRequest near = Voice(&key, clip, SoundCategory::Car);
    near.positional = true;
    near.position = {4.0f, 0.0f, -1.0f};  // the listener looks down -z: +x is its right
    scene.voices = {near};
    const Power close = Measure(Play(scene, 9600), 4800);
    EXPECT_GT(close.right, 2.0 * close.left);
    scene.voices[0].position = {40.0f, 0.0f, -10.0f};
    Play(scene, 4800);
    const Power far = Measure(Play(scene, 9600), 0);
    EXPECT_LT(far.right, close.right / 4.0);
}

TEST_F(SoundMixerTest, AStoppedVoiceEndsWithoutAStep) {
    MixScene scene;
    scene.voices = {Voice(&key, Tone(220.0f, 1.0, 0.8f), SoundCategory::Effect)};
    Play(scene, 4800);
    scene.voices.clear();
    const std::vector<float> out = Play(scene, 4800);
    float step = 0.0f;
    for (size_t i = 2; i < out.size(); i += 2) step = std::max(step, std::abs(out[i] - out[i - 2]));
    // A 220 Hz tone never moves more than this in a sample; a cut would jump by its whole level.
    EXPECT_LT(step, 0.06f);
    const Power tail = Measure(out, 2400);
    EXPECT_LT(tail.left, 1e-6);
}

TEST_F(SoundMixerTest, LoudEffectsDuckTheMusic) {
    MixScene scene;
    scene.voices = {Voice(&key, Tone(220.0f, 1.0), SoundCategory::Music)};
    Play(scene, 9600);
    EXPECT_FLOAT_EQ(mixer.DuckDb(), 0.0f);
    int other = 0;
    scene.voices.push_back(Voice(&other, Tone(500.0f, 1.0), SoundCategory::Effect));
    Play(scene, 9600);
    EXPECT_LT(mixer.DuckDb(), -3.0f);
}

TEST_F(SoundMixerTest, EveryClipIsBroughtToOneLoudness) {
    // A clip made 20 dB quieter is heard as loud as the other once it has been measured.
    MixScene loud, quiet;
    loud.voices = {Voice(&key, Tone(440.0f, 1.0, 0.5f), SoundCategory::Effect)};
    quiet.voices = {Voice(&key, Tone(440.0f, 1.0, 0.05f), SoundCategory::Effect)};
    Play(loud, 9600);
    const Power a = Measure(Play(loud, 9600));
    SoundMixer other;
    std::string note;
    ASSERT_TRUE(other.Open(false, note));
    other.Submit(quiet);
    std::vector<float> out(2 * 9600);
    other.Render(out.data(), 9600);
    other.Render(out.data(), 9600);
    const Power b = Measure(out);
    EXPECT_NEAR(10.0 * std::log10(b.left / a.left), 0.0, 0.5);
}

TEST_F(SoundMixerTest, ALoopThatTheGameWrapsAheadOfTheMixerPlaysOnWithoutAJump) {
    // A 0.1 s loop of whole periods; the game reports its place a frame at a time while the
    // mixer renders buffers ahead of it, so the two are on either side of the seam in turn.
    auto clip = Tone(200.0f, 0.1, 0.8f);
    MixScene scene;
    scene.voices = {Voice(&key, clip, SoundCategory::Music)};
    std::vector<float> all;
    double game = 0.0;
    for (int frame = 0; frame < 60; ++frame) {
        scene.voices[0].time = std::fmod(game, 0.1);
        mixer.Submit(scene);
        std::vector<float> out(2 * 1024);
        if (frame % 2 == 0) {
            mixer.Render(out.data(), 1024);
            all.insert(all.end(), out.begin(), out.end());
        }
        game += 1.0 / 60.0;
    }
    float step = 0.0f;
    for (size_t i = 2 * 4800; i < all.size(); i += 2) step = std::max(step, std::abs(all[i] - all[i - 2]));
    EXPECT_LT(step, 0.08f);
}

std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> left(stereo.size() / 2);
    for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
    return left;
}

// The game's fades, as the sound manager makes them: each frame a growing share of the way.
float Fade(float volume, float target, float elapsed, float seconds, float dt) {
    return volume + (target - volume) * std::clamp(elapsed / seconds * dt, 0.0f, 1.0f);
}

TEST_F(SoundMixerTest, AChangeOfTrackCrossesTheOldIntoTheNewWithoutAGapOrAClick) {
    // Two songs. The old one is fading for a loading screen when the
    // new one starts on the same music source and rises from silence.
    const auto oldTrack = Tone(440.0f, 10.0), newTrack = Tone(660.0f, 10.0);
    constexpr int kFrame = 800;  // 1/60 s
    constexpr float dt = 1.0f / 60.0f;
    MixScene scene;
    scene.voices = {Voice(&key, oldTrack, SoundCategory::Music)};
    std::vector<float> all;
    float volume = 1.0f, elapsed = 0.0f;
    double time = 0.0;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        if (frame == 2 * 60) {  // the new screen
            scene.voices[0].clip = newTrack;
            volume = 0.0f, elapsed = 0.0f, time = 0.0;
        }
        if (frame >= 60) {
            volume = frame < 2 * 60 ? Fade(volume, 0.0f, elapsed, 3.0f, dt) : Fade(volume, 1.0f, elapsed, 5.0f, dt);
            elapsed += dt;
        }
        scene.voices[0].volume = volume;
        scene.voices[0].time = std::fmod(time, 10.0);
        const std::vector<float> out = Play(scene, kFrame);
        all.insert(all.end(), out.begin(), out.end());
        time += dt;
    }
    const std::vector<float> left = Left(all);
    const size_t change = 2 * 48000;
    const double before = test::PowerAt(left, 48000, 440.0, change - 24000, 4800);
    // Both tracks are heard at once after the change.
    bool together = false;
    for (size_t at = change; at < change + 2 * 48000; at += 2400) {
        const double a = test::PowerAt(left, 48000, 440.0, at, 4800), b = test::PowerAt(left, 48000, 660.0, at, 4800);
        together = together || (test::Decibels(a, before) > -20.0 && test::Decibels(b, before) > -30.0);
    }
    EXPECT_TRUE(together);
    // No stretch of silence between them, and no step anywhere.
    for (size_t at = change - 24000; at < change + 4 * 48000; at += 960) {
        double power = 0.0;
        for (size_t i = at; i < at + 960; ++i) power += double(left[i]) * left[i];
        ASSERT_GT(test::Decibels(power / 960.0, 2.0 * before), -30.0) << "silent at " << double(at) / 48000 << " s";
    }
    float bend = 0.0f;
    for (size_t i = 48000; i + 1 < left.size(); ++i) bend = std::max(bend, std::abs(left[i + 1] - 2 * left[i] + left[i - 1]));
    EXPECT_LT(bend, 0.03f) << "a 660 Hz tone at full scale bends at most 0.0075 a sample; a cut bends by its size";
    // The old track is gone once the crossing is over.
    const double late = test::PowerAt(left, 48000, 440.0, change + 3 * 48000, 4800);
    EXPECT_LT(test::Decibels(late, before), -60.0);
}

TEST_F(SoundMixerTest, ALongClipNotHeardForAWhileLetsItsSamplesGoAndComesBackTheSame) {
    ClipRecipe recipe;
    recipe.name = "Song";
    recipe.length = float(SpatialBuses::kLongSeconds + 1.0);
    recipe.loop = true;
    ClipLayer tone;
    tone.frequency = 347.0f;
    recipe.layers.push_back(tone);
    const auto song = AudioClip::FromRecipe(recipe);
    MixScene scene;
    scene.voices = {Voice(&key, song, SoundCategory::Music)};
    const double heard = test::PowerAt(Left(Play(scene, 9600)), 48000, 347.0, 4800, 4800);
    EXPECT_GT(heard, 0.0);
    scene.voices.clear();
    for (double t = 0.0; t < SpatialBuses::kForgetSeconds + 3.0; t += 0.2) Play(scene, 9600);
    EXPECT_FALSE(song->Ready()) << "forgotten";
    const size_t renders = ClipBank::RenderCount();
    scene.voices = {Voice(&key, song, SoundCategory::Music)};
    const std::vector<float> left = Left(Play(scene, 3 * 48000));
    EXPECT_EQ(ClipBank::RenderCount(), renders + 1);
    EXPECT_NEAR(test::Decibels(test::PowerAt(left, 48000, 347.0, 2 * 48000, 9600), heard), 0.0, 1.0)
        << "back at its level once faded in";
}

TEST_F(SoundMixerTest, HeadRelatedFiltersStillPutARightSoundOnTheRight) {
    SoundMixer withHrtf;
    std::string note;
    ASSERT_TRUE(withHrtf.Open(true, note)) << note;
    if (!withHrtf.HrtfOn()) GTEST_SKIP() << note;
    MixScene scene;
    VoiceRequest v = Voice(&key, Tone(600.0f, 1.0), SoundCategory::Car);
    v.positional = true;
    v.position = {5.0f, 0.0f, 0.0f};
    scene.voices = {v};
    withHrtf.Submit(scene);
    std::vector<float> out(2 * 9600);
    withHrtf.Render(out.data(), 9600);
    const Power p = Measure(out, 4800);
    EXPECT_GT(p.right, 2.0 * p.left);
}

TEST_F(SoundMixerTest, HeadRelatedFiltersSwitchWhilePlayingWithoutAGap) {
    MixScene scene;
    scene.snapshot = MixSnapshot::Driving;
    VoiceRequest v = Voice(&key, Tone(600.0f, 1.0), SoundCategory::Car);
    v.positional = true;
    v.position = {5.0f, 0.0f, -1.0f};
    scene.voices = {v};
    const std::vector<float> panned = Play(scene, 9600);
    mixer.SetHrtf(true);
    const std::vector<float> filtered = Play(scene, 9600);
    if (!mixer.HrtfOn()) GTEST_SKIP() << "no head-related filters in this OpenAL Soft";
    // Still on the right, still sounding, and placed differently from the plain panning.
    const Power before = Measure(panned, 4800), after = Measure(filtered, 4800);
    EXPECT_GT(after.right, 2.0 * after.left);
    EXPECT_GT(after.right, 0.1 * before.right);
    EXPECT_GT(std::abs(after.left / after.right - before.left / before.right), 0.01);
    const Power first = Measure(std::vector<float>(filtered.begin(), filtered.begin() + 2 * 480));
    EXPECT_GT(first.right, 0.1 * after.right * 480 / 4800) << "the sound goes on through the switch";
    mixer.SetHrtf(false);
    Play(scene, 64);
    EXPECT_FALSE(mixer.HrtfOn());
}

}  // namespace
}  // namespace rr
