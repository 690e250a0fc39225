/*
 * Checks the engine sound on two levels. The first tests feed EngineSoundMix rpm, load and mood
 * directly and look at the layer gains and the rpm heard, with a rendered clip to prove that the
 * bands agree in pitch. The fixture tests then run a whole car and look at the mix, the boost
 * sounds and the skid clips it drives. Mix tests advance by Step in slices of 0.02 s, so their
 * loop counts stand for durations.
 */
#include "platform/vehicle_kit/EngineSoundMix.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "CarFixture.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/sound/ClipRecipe.hpp"
#include "platform/sound/ClipSynth.hpp"
#include "platform/vehicle_kit/CarWheel.hpp"
#include "support/ToneMeter.hpp"

using namespace rr;
using rr::test::CarFixture;

namespace {

using Layers = EngineSoundMix::Layers;
// Idle, low and high band rpm, in rising order.
const EngineSoundMix::Bands kBands{900.0f, 2900.0f, 5400.0f};

// Sums the squares because loudness follows power: two layers at 0.707 each give 0.5 + 0.5 = 1,
// the same as one layer at full gain.
float Power(const Layers& g) {
    return g.idle * g.idle + g.low * g.low + g.lowOff * g.lowOff + g.high * g.high + g.highOff * g.highOff;
}

TEST(EngineSoundMixTest, BandsCrossfadeByRpmAtEqualPower) {
    struct Case {
        float rpm, load;
        Layers want;
    } cases[] = {
        {600.0f, 1.0f, {1, 0, 0, 0, 0}},
        {900.0f, 0.0f, {1, 0, 0, 0, 0}},
        {2900.0f, 1.0f, {0, 1, 0, 0, 0}},
        {2900.0f, 0.0f, {0, 0, 1, 0, 0}},
        {5400.0f, 1.0f, {0, 0, 0, 1, 0}},
        {7000.0f, 0.0f, {0, 0, 0, 0, 1}},
    };
    // At a band's own rpm only that band sounds, and rpm beyond the outer bands stays on the
    // nearest one (600 is all idle, 7000 all high). Load chooses between the on and off layers,
    // except for idle, which has just one.
    for (const Case& c : cases) {
        const Layers g = EngineSoundMix::Blend(kBands, c.rpm, c.load);
        EXPECT_NEAR(g.idle, c.want.idle, 1e-4f) << c.rpm;
        EXPECT_NEAR(g.low, c.want.low, 1e-4f) << c.rpm;
        EXPECT_NEAR(g.lowOff, c.want.lowOff, 1e-4f) << c.rpm;
        EXPECT_NEAR(g.high, c.want.high, 1e-4f) << c.rpm;
        EXPECT_NEAR(g.highOff, c.want.highOff, 1e-4f) << c.rpm;
    }
    for (float rpm = 500.0f; rpm < 8000.0f; rpm += 250.0f)
        for (float load : {0.0f, 0.3f, 1.0f}) EXPECT_NEAR(Power(EngineSoundMix::Blend(kBands, rpm, load)), 1.0f, 1e-4f) << rpm;
    // 4000 lies 1100 / 2500 = 0.44 of the way from low to high, so both layers must be clearly
    // present.
    const Layers between = EngineSoundMix::Blend(kBands, 4000.0f, 1.0f);
    EXPECT_GT(between.low, 0.3f);
    EXPECT_GT(between.high, 0.3f);
}

// Each band's loop is played at rpm / band; what is heard must be one engine note, not
// two that drift apart (the firing frequency, cylinders × rpm / 120).
TEST(EngineSoundMixTest, EveryBandSoundsTheSameNoteAtAnyRpm) {
    const auto firingHz = [](float bandRpm) {
        // One cycle takes two turns, or 120 / rpm seconds. For 2900 rpm, 24.17 rounds to 24 cycles
        // and a length of 0.993 s. Whole cycles let the loop's end meet its start without a break
        // in the note.
        const double cycles = std::round(bandRpm / 120.0);  // about a second of whole engine cycles
        const nlohmann::json recipe = {{"length", cycles * 120.0 / bandRpm}, {"loop", true},
                                       {"layers", {{{"type", "engine"}, {"engine", {{"rpm", bandRpm}, {"cylinders", 4}}}}}}};
        const std::vector<float> s = ClipSynth::Render(ClipRecipe::FromJson(recipe));
        const double expected = 4.0 * bandRpm / 120.0;
        return rr::test::PeakFrequency(s, 48000, expected * 0.9, expected * 1.1, 0.1);
    };
    const double low = firingHz(kBands.low), high = firingHz(kBands.high);
    EXPECT_NEAR(low, 4.0 * kBands.low / 120.0, 0.2);
    EXPECT_NEAR(high, 4.0 * kBands.high / 120.0, 0.2);
    for (float rpm : {3200.0f, 4000.0f, 5000.0f}) {
        // Playing a loop faster raises its pitch by the same factor, so both bands should arrive
        // at 4 * rpm / 120, for example 133.3 Hz at 4000 rpm.
        const double heardLow = low * rpm / kBands.low, heardHigh = high * rpm / kBands.high;
        EXPECT_NEAR(heardLow / heardHigh, 1.0, 0.003) << rpm;
    }
}

TEST(EngineSoundMixTest, AShiftDipsTheLevelAndTheLimiterBouncesTheRpm) {
    EngineSoundMix mix(kBands);
    const EngineSoundMix::Input driving{4000.0f, 1.0f, 7000.0f, EngineSoundMix::Mood::Driving};
    // One second of steady driving, so that smoothing has settled before the level is taken as the
    // reference.
    for (int i = 0; i < 50; ++i) mix.Step(0.02f, driving);
    const float steady = Power(mix.Gains());
    mix.ShiftStarted();
    float lowest = steady;
    // The dip and the recovery must both fit in these 0.2 s: the lowest level is caught on the way
    // and the final one compared afterwards.
    for (int i = 0; i < 10; ++i) {
        mix.Step(0.02f, driving);
        lowest = std::min(lowest, Power(mix.Gains()));
    }
    EXPECT_LT(lowest, steady * 0.4f);
    EXPECT_NEAR(Power(mix.Gains()), steady, 0.02f) << "back once the clutch is in";

    float least = 1e9f, most = 0.0f;
    // The rpm now equals the limit given as the third value, so the rpm heard must swing between
    // 7000 and somewhere below 6700.
    for (int i = 0; i < 50; ++i) {
        mix.Step(0.02f, {7000.0f, 1.0f, 7000.0f, EngineSoundMix::Mood::Driving});
        least = std::min(least, mix.SoundRpm());
        most = std::max(most, mix.SoundRpm());
    }
    EXPECT_FLOAT_EQ(most, 7000.0f);
    EXPECT_LT(least, 6700.0f);
}

TEST(EngineSoundMixTest, ADyingEngineFallsInPitchAndLevelToSilence) {
    EngineSoundMix mix(kBands);
    for (int i = 0; i < 20; ++i) mix.Step(0.02f, {5000.0f, 1.0f, 7000.0f, EngineSoundMix::Mood::Driving});
    float rpm = mix.SoundRpm(), level = Power(mix.Gains());
    // The input rpm stays at 5000 throughout, so the fall comes from the Dying mood alone.
    // Checking every step shows that neither pitch nor level rises again on the way down.
    for (int i = 0; i < 80; ++i) {
        mix.Step(0.02f, {5000.0f, 1.0f, 7000.0f, EngineSoundMix::Mood::Dying});
        ASSERT_LE(mix.SoundRpm(), rpm + 1e-3f) << i;
        ASSERT_LE(Power(mix.Gains()), level + 1e-4f) << i;
        rpm = mix.SoundRpm();
        level = Power(mix.Gains());
    }
    EXPECT_LT(rpm, 2000.0f);
    EXPECT_FLOAT_EQ(level, 0.0f);
}

class EngineSoundTest : public CarFixture {
protected:
    CarController& car = SpawnCar();
};

// Held at the start (the countdown holds the car still), the engine idles however hard the
// throttle is pressed: the high band stays silent.
TEST_F(EngineSoundTest, AHeldCarIdles) {
    car.Body().SetKinematic(true);
    car.HoldInputs({1, 0, 0, 0, 0});
    Seconds(1.0f);
    EXPECT_GT(car.engineRPM, car.Template().HighBandRpm()) << "the engine itself revs";
    EXPECT_FLOAT_EQ(car.EngineSound().SoundRpm(), car.Template().IdleBandRpm());
    EXPECT_FLOAT_EQ(car.engineSoundHigh->LayerGain(), 0.0f);
    EXPECT_FLOAT_EQ(car.EngineSound().Gains().idle, 1.0f);
    // The throttle is still held, so letting the body go is all it takes for the sound to leave
    // idle.
    car.Body().SetKinematic(false);
    Seconds(2.0f);
    EXPECT_GT(car.EngineSound().SoundRpm(), car.Template().LowBandRpm());
}

TEST_F(EngineSoundTest, TheBoostSoundsForAsLongAsTheBoostAndThenTrailsOff) {
    Seconds(0.5f);
    // Discards the effects started so far, so the counts at the end cover this boost only.
    AudioSource::TakeStartedEffects();
    car.HoldInputs({1, 0, 0, 0, 1});
    for (int i = 0; i < 125; ++i) {  // 2.5 s, far longer than the start's clip
        Steps(1);
        ASSERT_TRUE(car.boostLoopSound->IsPlaying()) << "step " << i;
    }
    // Drops the boost but keeps the throttle, so the loop must stop because of the boost and not
    // because the car slows.
    car.HoldInputs({1, 0, 0, 0, 0});
    Steps(2);
    EXPECT_FALSE(car.boostLoopSound->IsPlaying());
    const auto started = AudioSource::TakeStartedEffects();
    EXPECT_EQ(std::count(started.begin(), started.end(), "TestBoost"), 1);
    EXPECT_EQ(std::count(started.begin(), started.end(), "TestBoostTail"), 1);
}

// Normalised, so loudness does not matter: 1 means the same waveform and values near 0 unrelated
// ones. A silent clip gives 0 / 0, and as NaN is not less than 0.2, the check using it fails.
double Correlation(const std::vector<float>& a, const std::vector<float>& b) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

// The clips share a name but must differ in their samples, since four copies of one waveform would
// sound like a single louder skid.
TEST_F(EngineSoundTest, EveryWheelSkidsWithASoundOfItsOwn) {
    std::vector<const AudioClip*> clips;
    for (CarWheel* wheel : car.Obj().GetComponentsInChildren<CarWheel>()) clips.push_back(wheel->skidSound->clip.get());
    ASSERT_EQ(clips.size(), 4u);
    for (size_t i = 1; i < clips.size(); ++i) {
        EXPECT_EQ(clips[i]->Name(), "TestSkid");
        EXPECT_LT(std::abs(Correlation(clips[0]->Samples(), clips[i]->Samples())), 0.2) << i;
    }
}

}  // namespace
