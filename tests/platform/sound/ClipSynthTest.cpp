/*
 * Renders recipes, mostly written as JSON, and judges the samples by simple measures: sign changes
 * for pitch, RMS and peak for loudness, and power at one frequency for tone colour. Some tests go
 * through an audio clip, while others call the renderer directly and get the bare samples. The
 * recipe tests stay with parsing: note names become frequencies, and a bad recipe throws an error
 * that names the field. The limits are loose where the sound may vary and exact where silence or
 * clamping is expected.
 */
#include "platform/sound/ClipSynth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/sound/AudioClip.hpp"
#include "platform/sound/ClipRecipe.hpp"
#include "support/ToneMeter.hpp"

using namespace rr;
using nlohmann::json;

namespace {

// Sign changes over a part of the samples, given as fractions of the clip.
int ZeroCrossings(const std::vector<float>& s, double from, double to) {
    // Both ends are rounded down to whole samples. The loop starts one after the first, so the
    // sample before it stays inside the range. Zero counts as positive, so pure silence has no
    // crossings.
    const size_t a = size_t(from * s.size()), b = size_t(to * s.size());
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    return crossings;
}

float Rms(const std::vector<float>& s, double from, double to) {
    // The range must hold at least one sample, since the sum is divided by its size. The sum is
    // kept in double so that long clips do not lose small squares.
    const size_t a = size_t(from * s.size()), b = size_t(to * s.size());
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
    return float(std::sqrt(sum / double(b - a)));
}

// Takes sample positions, not fractions as the two functions above do. An empty range gives 0.
float Peak(const std::vector<float>& s, size_t from, size_t to) {
    float peak = 0.0f;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

std::shared_ptr<const AudioClip> Make(const char* recipe) { return AudioClip::FromJson(json::parse(recipe)); }

// The game's kinds of sound, as its data files describe them.
const char* kEngineHum = R"({
  "name": "EngineHum", "length": 2, "loop": true, "gain": 0.8,
  "layers": [
    {"type": "tone", "wave": "saw", "freq": 55, "vibrato": {"rate": 7, "depth": 0.3},
     "envelope": {"attack": 0, "release": 0}, "gain": 0.7},
    {"type": "noise", "color": "brown", "cutoff": 300, "envelope": {"attack": 0, "release": 0}, "gain": 0.3}
  ]})";

// The clip has no length of its own, so the longer layer's 1.2 s sets it. The noise darkens as its
// cutoff falls from 3000 to 120 Hz.
const char* kBlast = R"({
  "name": "Blast",
  "layers": [
    {"type": "noise", "color": "brown", "cutoff": 3000, "endCutoff": 120, "length": 1.2, "seed": 9,
     "envelope": {"attack": 0.002, "decay": 0.4, "sustain": 0.25, "release": 0.6}},
    {"type": "tone", "freq": 90, "endFreq": 30, "length": 0.5,
     "envelope": {"attack": 0.002, "decay": 0.2, "sustain": 0.3, "release": 0.2}, "gain": 0.8}
  ]})";

// The layers follow one another: 0.08 s and then 0.3 s make 0.38 s.
const char* kCoin = R"({
  "name": "Coin", "arrangement": "sequence",
  "layers": [
    {"type": "tone", "wave": "square", "freq": "B5", "length": 0.08, "envelope": {"release": 0.005}},
    {"type": "tone", "wave": "square", "freq": "E6", "length": 0.3, "envelope": {"decay": 0.1, "sustain": 0.4, "release": 0.15}}
  ]})";

// Length times repeat is 8 s in each layer (2 x 4, 1 x 8 and 0.5 x 16), so all of them end
// together at the loop point. The last melody note gives G5 as a number, 784, to cover both ways
// of writing a pitch.
const char* kMenuLoop = R"({
  "name": "MenuMusic", "loop": true, "gain": 0.7,
  "layers": [
    {"type": "tone", "wave": "triangle", "length": 2, "repeat": 4,
     "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.6, "release": 0.08},
     "notes": [{"t": 0, "len": 0.5, "freq": "C5"}, {"t": 0.5, "len": 0.5, "freq": "E5"},
               {"t": 1, "len": 0.5, "freq": "G5"}, {"t": 1.5, "len": 0.5, "freq": 784, "gain": 0.8}]},
    {"type": "tone", "wave": "sine", "length": 1, "repeat": 8, "gain": 0.6,
     "notes": [{"t": 0, "len": 0.9, "freq": "C3"}]},
    {"type": "noise", "length": 0.5, "repeat": 16, "gain": 0.2,
     "envelope": {"attack": 0.001, "release": 0.04}, "notes": [{"t": 0.25, "len": 0.05}]}
  ]})";

TEST(ClipSynthTest, SameRecipeGivesTheSameSamplesAtTheRequestedLength) {
    for (const char* recipe : {kEngineHum, kBlast, kCoin, kMenuLoop}) {
        auto a = Make(recipe);
        auto b = Make(recipe);
        EXPECT_EQ(a->Samples(), b->Samples()) << a->Name();
        EXPECT_EQ(a->SampleRate(), AudioClip::kDefaultSampleRate);
        EXPECT_LE(Peak(a->Samples(), 0, a->SampleCount()), 1.0f) << a->Name();
    }
    EXPECT_FLOAT_EQ(Make(kEngineHum)->Length(), 2.0f);
    EXPECT_FLOAT_EQ(Make(kBlast)->Length(), 1.2f) << "the longest layer sets the length";
    EXPECT_NEAR(Make(kCoin)->Length(), 0.38f, 1e-4) << "a sequence plays its layers end to end";
    EXPECT_FLOAT_EQ(Make(kMenuLoop)->Length(), 8.0f) << "a two-second pattern played four times";
}

TEST(ClipSynthTest, NoiseSeedChangesTheSound) {
    json other = json::parse(kBlast);
    // The seed, 9 before, is the only difference between the two recipes.
    other["layers"][0]["seed"] = 10;
    EXPECT_NE(Make(kBlast)->Samples(), AudioClip::FromJson(other)->Samples());
}

TEST(ClipSynthTest, SweepRisesInPitch) {
    auto siren = Make(R"({"name": "Rise", "layers": [{"type": "tone", "freq": 200, "endFreq": 800, "length": 1}]})");
    const int first = ZeroCrossings(siren->Samples(), 0.0, 0.1);
    const int last = ZeroCrossings(siren->Samples(), 0.9, 1.0);
    // The sweep goes up by a factor of four from end to end. Each tenth already contains some of
    // that rise, so the test asks for a factor of three.
    EXPECT_GT(last, 3 * first) << first << " crossings at the start, " << last << " at the end";
    // 200 Hz for a tenth of a second crosses zero about 40 times.
    EXPECT_NEAR(first, 44, 8);
}

TEST(ClipSynthTest, EnvelopeStartsAndEndsInSilence) {
    auto hit = Make(R"({"name": "Hit", "normalize": true,
        "layers": [{"type": "noise", "length": 0.5, "envelope": {"attack": 0.05, "release": 0.1}}]})");
    const auto& s = hit->Samples();
    // One millisecond in samples. The attack lasts 50 of them and the release 100, so the
    // outermost millisecond should be close to silent.
    const size_t ms = size_t(hit->SampleRate() / 1000);
    EXPECT_LT(Peak(s, 0, ms), 0.05f);
    EXPECT_LT(Peak(s, s.size() - ms, s.size()), 0.05f);
    // The middle lies past the attack and before the release. Noise can be near zero at one
    // sample, so the peak is taken over 200.
    EXPECT_GT(Peak(s, s.size() / 2 - 100, s.size() / 2 + 100), 0.5f);
}

TEST(ClipSynthTest, ExampleSoundsAreRecognisable) {
    auto blast = Make(kBlast);
    // The late stretch runs from 0.96 to 1.14 s. The 0.5 s tone is over by then and the noise is
    // well into its 0.6 s release.
    EXPECT_GT(Rms(blast->Samples(), 0.0, 0.2), 4 * Rms(blast->Samples(), 0.8, 0.95)) << "a blast dies away";

    auto coin = Make(kCoin);
    // Where the second note begins, as a fraction of the clip: about 0.21.
    const double split = 0.08 / 0.38;
    // The notes differ in length, so crossings are divided by the share of the clip they come
    // from. The clip's length cancels out in the ratio, which should be about 1.335.
    const double firstPitch = ZeroCrossings(coin->Samples(), 0.0, split) / split;
    const double secondPitch = ZeroCrossings(coin->Samples(), split, 1.0) / (1.0 - split);
    EXPECT_NEAR(secondPitch / firstPitch, 1319.0 / 988.0, 0.1) << "B5 then E6";

    auto hum = Make(kEngineHum);
    EXPECT_TRUE(hum->LoopHint());
    EXPECT_GT(Rms(hum->Samples(), 0.0, 0.05), 0.1f) << "a hum sounds from its first sample, to loop cleanly";

    auto music = Make(kMenuLoop);
    EXPECT_TRUE(music->LoopHint());
    // Quarters of an 8 s clip are 2 s, one pass of the melody, so this compares the first pass
    // with the third.
    EXPECT_NEAR(Rms(music->Samples(), 0.0, 0.25), Rms(music->Samples(), 0.5, 0.75), 0.02)
        << "the pattern repeats";
}

TEST(ClipSynthTest, ThirtySecondsOfMusicRender) {
    json song = json::parse(kMenuLoop);
    // The repeats keep the layers equal in length: 2 x 15, 1 x 30 and 0.5 x 60 are all 30 s.
    song["layers"][0]["repeat"] = 15;
    song["layers"][1]["repeat"] = 30;
    song["layers"][2]["repeat"] = 60;
    EXPECT_FLOAT_EQ(AudioClip::FromJson(song)->Length(), 30.0f);
}

TEST(ClipSynthTest, WithoutNormalisingLoudLayersClip) {
    ClipRecipe r;
    r.name = "Loud";
    r.length = 0.1f;
    r.normalize = false;
    ClipLayer square;
    square.wave = Waveform::Square;
    square.frequency = 100.0f;
    square.gain = 3.0f;
    r.layers.push_back(square);
    const auto samples = ClipSynth::Render(r);
    // A square of gain 3 would swing to 3 and -3. With normalising off, a peak of exactly 1 shows
    // that the samples were clamped.
    EXPECT_FLOAT_EQ(Peak(samples, 0, samples.size()), 1.0f);
}

TEST(ClipRecipeTest, NoteNames) {
    struct Case {
        const char* name;
        float hz;
    };
    // The octave number changes at C, so C4 lies below A4. C#5 and Db5 are one pitch under two
    // names, and C-1 shows that a negative octave is read.
    for (const Case& c : {Case{"A4", 440.0f}, Case{"A5", 880.0f}, Case{"C4", 261.63f}, Case{"C#5", 554.37f},
                          Case{"Db5", 554.37f}, Case{"Bb3", 233.08f}, Case{"C-1", 8.18f}}) {
        auto hz = ClipRecipe::NoteFrequency(c.name);
        // Stops the test when there is no value, as the next line reads through the optional.
        ASSERT_TRUE(hz) << c.name;
        EXPECT_NEAR(*hz, c.hz, 0.01f) << c.name;
    }
    // Each of these breaks one rule, such as a letter outside A to G, a missing or two-digit
    // octave, an octave below -1, or the digit before the letter.
    for (const char* bad : {"", "H4", "A", "A44", "C-2", "4A", "A#"}) EXPECT_FALSE(ClipRecipe::NoteFrequency(bad)) << bad;
}

TEST(ClipRecipeTest, ErrorsNameTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is looked for inside the full error text, so most cases give only the field's
    // path and the reason. Misspelt fields such as "lenght" must be reported, not ignored. A
    // length of 0 is inside the stated range and gets a message of its own.
    const Case cases[] = {
        {R"([1])", "clip recipe: top level: expected an object"},
        {R"({"name": "X"})", "layers: missing"},
        {R"({"layers": []})", "length: a clip without layers needs a length"},
        {R"({"length": -1, "layers": []})", "length: -1 is out of range (0 to 600)"},
        {R"({"length": 0, "layers": []})", "length: must be above 0"},
        {R"({"layers": [{"length": 1}]})", "layers[0].type: missing"},
        {R"({"layers": [{"type": "beep", "length": 1}]})", "layers[0].type: unknown value \"beep\" (expected one of: tone, noise, engine)"},
        {R"({"layers": [{"type": "tone", "length": 1, "wave": "sqaure"}]})",
         "layers[0].wave: unknown value \"sqaure\" (expected one of: sine, square, saw, triangle)"},
        {R"({"layers": [{"type": "tone", "length": 1}, {"type": "tone", "length": 1, "envelope": {"attack": "fast"}}]})",
         "layers[1].envelope.attack: expected a number"},
        {R"({"layers": [{"type": "tone", "length": 1, "envelope": {"sustain": 1.5}}]})",
         "layers[0].envelope.sustain: 1.5 is out of range (0 to 1)"},
        {R"({"layers": [{"type": "tone", "length": 1, "lenght": 2}]})", "layers[0].lenght: unknown field"},
        {R"({"layers": [{"type": "noise", "length": 1, "colour": "brown"}]})", "layers[0].colour: unknown field"},
        {R"({"layers": [{"type": "tone", "length": 1, "color": "brown"}]})",
         "layers[0].color: only goes with a noise layer"},
        {R"({"layers": [{"type": "tone", "notes": [{"t": 0, "len": 1, "freq": "A4"}, {"t": 1, "len": 1, "freq": "H4"}]}]})",
         "layers[0].notes[1].freq: \"H4\" is not a note name"},
        {R"({"layers": [{"type": "tone", "notes": [{"t": 0, "len": 1}]}]})", "layers[0].notes[0].freq: missing"},
        {R"({"layers": [{"type": "tone", "length": 1, "repeat": 2}]})", "layers[0].repeat: only goes with \"notes\""},
        {R"({"layers": [{"type": "tone"}]})", "layers[0]: needs a length, or the clip one"},
        {R"({"arrangement": "sequence", "length": 2, "layers": [{"type": "tone", "length": 1}, {"type": "noise"}]})",
         "layers[1]: a layer in a sequence needs a length"},
        {R"({"layers": [{"type": "tone", "length": 1, "freq": 0}]})", "layers[0].freq: 0 is out of range (1 to 20000)"},
        {R"({"sampleRate": 44100.5, "layers": []})", "sampleRate: expected an integer"},
    };
    for (const Case& c : cases) {
        try {
            ClipRecipe::FromJson(json::parse(c.json));
            // Reached only when the recipe was accepted. An exception of an unrelated type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.json << "\n  said: " << e.what();
        }
    }
}

}  // namespace

namespace {

using rr::test::Decibels;
using rr::test::PowerAt;

// Normalising is off and the gain fixed, so the level does not depend on the wave's own peak. The
// extra braces around the layer make "layers" an array holding one object.
std::vector<float> Tone(const char* wave, double hz) {
    const json recipe = {{"length", 0.5}, {"normalize", false}, {"gain", 0.5},
                         {"layers", {{{"type", "tone"}, {"wave", wave}, {"freq", hz}}}}};
    return ClipSynth::Render(ClipRecipe::FromJson(recipe));
}

// A high saw or square folds its upper harmonics back into the band unless it is band-
// limited: at A7 (3520 Hz, 48 kHz) the 9th to 13th harmonics fold to 16320 down to 2240 Hz,
// where a naive wave puts them at -19 to -22 dB. (The 7th and 8th fold to just under the
// top of the band, above what is heard, where the smoothing is weakest.)
TEST(ClipSynthTest, HighSawAndSquareNotesDoNotAlias) {
    const double f = 3520.0;
    for (const char* wave : {"saw", "square"}) {
        const std::vector<float> s = Tone(wave, f);
        const double fundamental = PowerAt(s, 48000, f, 4800);
        // For example, the 9th harmonic is 31680 Hz and folds to 48000 - 31680 = 16320 Hz. A
        // square has only odd harmonics, so the 10th and 12th matter for the saw alone. The limit
        // of -32 dB is at least 10 dB below what a naive wave would leave.
        for (int harmonic = 9; harmonic <= 13; ++harmonic) {
            const double folded = 48000.0 - harmonic * f;
            EXPECT_LT(Decibels(PowerAt(s, 48000, folded, 4800), fundamental), -32.0) << wave << " harmonic " << harmonic;
        }
    }
}

TEST(ClipSynthTest, SoundsReachAboveElevenKilohertz) {
    const json hiss = {{"length", 0.5}, {"layers", {{{"type", "noise"}}}}};
    const std::vector<float> noise = ClipSynth::Render(ClipRecipe::FromJson(hiss));
    const std::vector<float> saw = Tone("saw", 1000.0);
    // All three are whole multiples of the saw's 1000 Hz, so each falls on a harmonic. A saw's
    // harmonics fall as 1/n: the 18th is about 25 dB down, which leaves some 7 dB of room.
    for (double hz : {12000.0, 15000.0, 18000.0}) {
        EXPECT_GT(Decibels(PowerAt(noise, 48000, hz), PowerAt(noise, 48000, 1000.0)), -10.0) << hz;
        // The saw's 15th harmonic is there, at about 1/15 of the fundamental.
        EXPECT_GT(Decibels(PowerAt(saw, 48000, hz), PowerAt(saw, 48000, 1000.0)), -32.0) << hz;
    }
}

TEST(ClipSynthTest, AFilterWithAnEnvelopeOpensAndCloses) {
    const json pluck = {{"length", 1.0},
                        {"layers",
                         {{{"type", "tone"}, {"wave", "saw"}, {"freq", 220},
                           {"filter", {{"cutoff", 300}, {"envCutoff", 6000}}},
                           {"envelope", {{"attack", 0.01}, {"decay", 0.6}, {"sustain", 0.05}, {"release", 0.05}}}}}}};
    const std::vector<float> s = ClipSynth::Render(ClipRecipe::FromJson(pluck));
    // Sets the 12th harmonic (12 x 220 = 2640 Hz) against the fundamental. Being a ratio, it shows
    // the filter closing and not just the note growing quieter.
    const auto brightness = [&](size_t at) { return Decibels(PowerAt(s, 48000, 2640, at, 4096), PowerAt(s, 48000, 220, at, 4096)); };
    // Sample 1000 is 0.02 s, just after the attack. Sample 36000 is 0.75 s, past the decay that
    // ends at 0.61 s and before the release, where the envelope holds at 0.05 and adds little to
    // the cutoff.
    EXPECT_GT(brightness(1000), brightness(36000) + 15.0) << "bright as it is plucked, dull as it dies";
}

TEST(ClipSynthTest, AReverbedLoopRingsOnAcrossItsSeam) {
    // The note sounds from 0.75 to 0.95 s, so without reverb the first tenth of a second, 4800
    // samples, is exactly zero. Any sound there in the wet version must have come round from the
    // end.
    const json dry = {{"length", 1.0}, {"loop", true}, {"normalize", false},
                      {"layers", {{{"type", "tone"}, {"freq", 440}, {"length", 0.2}, {"start", 0.75}}}}};
    json wet = dry;
    wet["space"] = {{"reverb", 0.5}, {"room", 0.8}};
    const std::vector<float> a = ClipSynth::Render(ClipRecipe::FromJson(dry));
    const std::vector<float> b = ClipSynth::Render(ClipRecipe::FromJson(wet));
    EXPECT_EQ(Peak(a, 0, 4800), 0.0f);
    EXPECT_GT(Peak(b, 0, 4800), 0.01f) << "the tail of the note at the end is heard at the start";
}

}  // namespace
