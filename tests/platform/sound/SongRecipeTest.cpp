/*
 * Reads a small song from JSON and checks how it unfolds into a clip recipe: the form lists
 * sections, sections repeat patterns to fill their bars, and each instrument becomes one layer of
 * timed notes. The error test damages one part of the same song at a time and expects the message
 * to name both the file and the field.
 */
#include "platform/sound/SongRecipe.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetError.hpp"

using namespace rr;
using nlohmann::json;

namespace {

// A pattern lists notes with their lengths in beats. "walk" is 1 + 1 + 2 beats, one bar, with "-"
// as a rest and "+" joining notes into a chord. "beat" is one beat long, so it fits four times in
// a bar.
json Song() {
    return json::parse(R"({
      "name": "Tune", "bpm": 120,
      "instruments": {"bass": {"type": "tone", "wave": "saw", "hold": 0.5},
                      "kick": {"type": "tone", "freq": 100}},
      "patterns": {"walk": "C2:1 E2+G2:1 -:2", "beat": "x:1"},
      "sections": {"verse": {"bars": 2, "play": {"bass": "walk", "kick": "beat"}},
                   "lift": {"bars": 1, "play": {"bass": {"pattern": "walk", "transpose": 12, "gain": 0.5}}}},
      "form": ["verse", "lift"]
    })");
}

// The path given to the reader is the one the error test looks for in the messages.
SongRecipe Read(const json& j) {
    JsonReader r(j, "music/test.json");
    return SongRecipe::FromJson(r);
}

TEST(SongRecipeTest, SectionsRepeatTheirPatternsAndTransposeThem) {
    const SongRecipe song = Read(Song());
    EXPECT_DOUBLE_EQ(song.Seconds(), 6.0);  // three bars of four beats at 120 bpm
    const ClipRecipe clip = song.ToClip();
    EXPECT_FLOAT_EQ(clip.length, 6.0f);
    EXPECT_TRUE(clip.loop);
    ASSERT_EQ(clip.layers.size(), 2u);
    const ClipLayer& bass = clip.layers[0];  // instruments in name order
    // The walk (3 notes a bar) twice in the verse, once in the lift.
    ASSERT_EQ(bass.notes.size(), 9u);
    // Note 3 opens the second bar, four beats of 0.5 s in.
    EXPECT_FLOAT_EQ(bass.notes[3].start, 2.0f);
    EXPECT_FLOAT_EQ(bass.notes[1].start, bass.notes[2].start) << "E2+G2 sound together";
    EXPECT_FLOAT_EQ(bass.notes[1].start, 0.5f);
    EXPECT_FLOAT_EQ(bass.notes[0].length, 0.25f) << "half of a half-second beat";
    // The verse's two bars hold notes 0 to 5, so note 6 is the first of the lift. Up 12 semitones
    // doubles its frequency, and it starts at 4 s, after two bars of 2 s.
    EXPECT_NEAR(bass.notes[6].frequency, 2.0f * bass.notes[0].frequency, 1e-3f) << "an octave up in the lift";
    EXPECT_FLOAT_EQ(bass.notes[6].gain, 0.5f);
    EXPECT_FLOAT_EQ(bass.notes[6].start, 4.0f);
    const ClipLayer& kick = clip.layers[1];
    EXPECT_EQ(kick.notes.size(), 8u) << "a hit a beat, in the verse only";
    // A hit written as "x" carries no pitch. The 0 stands for the instrument's own frequency, here
    // 100 Hz.
    EXPECT_FLOAT_EQ(kick.notes[0].frequency, 0.0f) << "its own pitch";
}

TEST(SongRecipeTest, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*spoil)(json&);
        const char* message;
    } cases[] = {
        {"bad note", [](json& s) { s["patterns"]["walk"] = "C2:1 H2:1"; }, "patterns.walk: \"H2\" in \"H2:1\" is not a note"},
        {"bad beats", [](json& s) { s["patterns"]["beat"] = "x:0"; }, "patterns.beat: \"0\" is not a length in beats"},
        {"unknown pattern", [](json& s) { s["sections"]["verse"]["play"]["kick"] = "boom"; }, "sections.verse.play.kick: no pattern is called \"boom\""},
        {"unknown instrument", [](json& s) { s["sections"]["verse"]["play"]["flute"] = "beat"; }, "sections.verse.play.flute: no instrument has this name"},
        {"unknown section", [](json& s) { s["form"].push_back("chorus"); }, "form: no section is called \"chorus\""},
        {"notes in an instrument", [](json& s) { s["instruments"]["kick"]["notes"] = json::array(); }, "instruments.kick.notes:"},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh song, so one case's damage cannot cause another's error.
        json song = Song();
        c.spoil(song);
        try {
            Read(song);
            // Reached only if the damaged song was read without an error.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const AssetError& e) {
            const std::string said = e.what();
            EXPECT_NE(said.find("music/test.json"), std::string::npos) << said;
            EXPECT_NE(said.find(c.message), std::string::npos) << c.what << "\n  said: " << said;
        }
    }
}

}  // namespace
