#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sound/ClipRecipe.hpp"

namespace rr {

// A piece of music as note data: instruments, short patterns of notes, sections that say
// which pattern each instrument plays (and how far transposed), and the form that strings
// the sections together. It becomes one clip recipe (one layer per instrument), so it is
// synthesised, lazily and once, like every other clip.
//
//   {"name", "bpm", "beatsPerBar"?: 4, "gain"?, "loop"?: true, "space"?: <clip space>,
//    "instruments": {"<name>": <layer without notes>, ...},
//    "patterns": {"<name>": "C4:1 E4+G4:0.5 -:0.5 x:2@0.7 ...", ...},
//    "sections": {"<name>": {"bars", "play": {"<instrument>": "<pattern>"
//                                            | {"pattern", "transpose"?, "gain"?}}}, ...},
//    "form": ["<section>", ...]}
//
// A pattern is steps separated by spaces: notes joined by "+" (a chord), "-" for a rest or
// "x" for the instrument's own pitch (drums), then ":beats" (1 when left out) and "@gain".
// A pattern repeats until its section ends; a note sounds for `hold` of its step (an
// instrument's "hold", 0..1, default 0.9).
struct SongRecipe {
    struct Part {
        std::string pattern;
        int transpose = 0;  // semitones
        float gain = 1.0f;
    };
    struct Section {
        int bars = 4;
        std::map<std::string, Part> play;
    };
    struct Step {
        std::vector<float> frequencies;  // empty: a rest; 0: the instrument's own pitch
        float beats = 1.0f;
        float gain = 1.0f;
    };

    std::string name;
    float bpm = 120.0f;
    int beatsPerBar = 4;
    float gain = 0.7f;
    bool loop = true;
    ClipSpace space;
    std::map<std::string, ClipLayer> instruments;
    std::map<std::string, float> holds;
    std::map<std::string, std::vector<Step>> patterns;
    std::map<std::string, Section> sections;
    std::vector<std::string> form;

    double Seconds() const;
    ClipRecipe ToClip() const;

    // Errors as AssetError naming the file and the field ("music/menu.json: patterns.lead:
    // "H4" is not a note").
    static SongRecipe FromJson(JsonReader& reader);
};

}  // namespace rr
