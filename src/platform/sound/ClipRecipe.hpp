#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/JsonReader.hpp"

namespace rr {

enum class Waveform { Sine, Square, Saw, Triangle };
enum class NoiseColor { White, Brown };  // brown: white noise through a low-pass filter
// Engine: the firing pulses of a combustion engine at a fixed rpm, as a seamless loop.
enum class LayerKind { Tone, Noise, Engine };
enum class Arrangement { Mix, Sequence };

// Attack rises from silence, decay falls to the sustain level, release falls back to
// silence at the very end of the sound (it is part of the sound's length, so every layer
// and note ends silent).
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;  // 0..1
    float release = 0.01f;
};

// One note of a melodic layer, in seconds from the start of the layer's pattern. For a
// noise layer the frequency, when above 0, is the low-pass cutoff of that hit.
struct ClipNote {
    float start = 0.0f;
    float length = 0.25f;
    float frequency = 0.0f;
    float gain = 1.0f;
};

// A resonant low-pass (state-variable) on a layer. With `envCutoff` above 0 the cutoff
// opens towards it as the envelope rises and closes as it falls (a plucked, "wah" sound).
struct LayerFilter {
    float cutoff = 0.0f;  // Hz; 0: no filter
    float envCutoff = 0.0f;
    float resonance = 0.0f;  // 0 (flat) .. 1 (ringing)
};

// The engine a layer of kind Engine imitates. The loop holds a whole number of engine
// cycles (two crank turns), so it repeats without a seam and plays at exactly `rpm`.
struct EngineVoice {
    float rpm = 3000.0f;
    int cylinders = 4;
    // When each cylinder fires, as a share of the engine cycle (0..1); empty: evenly.
    std::vector<float> firing;
    float roughness = 0.1f;   // 0 smooth .. 1 lumpy (cylinder-to-cylinder unevenness, hiss)
    float load = 1.0f;        // 0 off the throttle (soft, dull) .. 1 pulling (sharp, bright)
    float brightness = 0.5f;  // 0 muffled .. 1 raspy: how far up the firing harmonics reach

    // The "firing" list of `r`, one share per cylinder (empty when there is none).
    static std::vector<float> ReadFiring(const JsonReader& r, int cylinders);
};

struct ClipLayer {
    LayerKind kind = LayerKind::Tone;
    Waveform wave = Waveform::Sine;
    NoiseColor color = NoiseColor::White;
    float frequency = 440.0f;
    float endFrequency = 0.0f;  // above 0: sweeps to it over the layer (evenly in pitch)
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    float detune = 0.0f;        // cents: a second oscillator this far above, for width
    float cutoff = 500.0f;      // brown noise low-pass, Hz
    float endCutoff = 0.0f;     // above 0: the cutoff sweeps to it
    // In a mix, seconds from the clip's start; in a sequence, a gap after the previous layer.
    float start = 0.0f;
    // 0: to the end of the clip, or for notes the end of the last note. With notes it is
    // the pattern's length, played `repeat` times.
    float length = 0.0f;
    Envelope envelope;  // shapes the layer, or each note
    float gain = 1.0f;
    std::vector<ClipNote> notes;
    int repeat = 1;
    std::uint32_t seed = 1;  // noise
    LayerFilter filter;
    EngineVoice engine;
};

// A room around the whole clip (music): a small reverb and an echo, both mixed in. A
// looping clip's tails wrap round to its start, so the loop stays seamless.
struct ClipSpace {
    float reverb = 0.0f;  // share of reverberated sound, 0..1
    float room = 0.5f;    // 0 small .. 1 hall
    float echo = 0.0f;    // share of the echo, 0..1
    float echoDelay = 0.375f;  // seconds
    float echoFeedback = 0.3f;
};

// How to synthesize a clip: layers mixed together or played one after another. The result
// is peak-normalised to `gain` (or, without normalising, scaled by it and clipped to
// [-1, 1]).
struct ClipRecipe {
    std::string name;
    int sampleRate = 48000;
    float length = 0.0f;  // 0: until the last layer ends
    float gain = 1.0f;
    bool normalize = true;
    bool loop = false;  // a hint for the source that plays it
    Arrangement arrangement = Arrangement::Mix;
    std::vector<ClipLayer> layers;
    ClipSpace space;

    struct Span {
        double start;
        double length;
    };
    // Where each layer sounds, and the clip's length. A layer that cannot be placed (no
    // length anywhere to take it from) throws std::invalid_argument naming "layers[i]".
    std::vector<Span> LayerSpans() const;
    double TotalLength() const;
    // Everything that decides the samples (not the name), as a text: equal for recipes that
    // sound the same.
    std::string Fingerprint() const;

    // The JSON form, errors as AssetError naming the file and the field
    // ("resources/S_AllAudioClips.json: AudioClips.Blast.layers[1].gain: 5 is out of range (0 to 4)"):
    //   {"name", "length"?, "gain"?, "normalize"?, "loop"?, "sampleRate"?,
    //    "arrangement"?: "mix" | "sequence",
    //    "space"?: {"reverb"?, "room"?, "echo"?, "echoDelay"?, "echoFeedback"?},
    //    "layers": [{"type": "tone" | "noise" | "engine",
    //      "wave"?: "sine" | "square" | "saw" | "triangle", "detune"?,
    //      "color"?: "white" | "brown", "freq"?, "endFreq"?, "vibrato"?: {"rate", "depth"},
    //      "cutoff"?, "endCutoff"?, "start"?, "length"?, "gain"?, "seed"?, "repeat"?,
    //      "envelope"?: {"attack"?, "decay"?, "sustain"?, "release"?},
    //      "filter"?: {"cutoff", "envCutoff"?, "resonance"?},
    //      "engine"?: {"rpm", "cylinders"?, "firing"?, "roughness"?, "load"?, "brightness"?},
    //      "notes"?: [{"t", "len", "freq", "gain"?}]}]}
    // Frequencies are Hz or note names ("A4" is 440 Hz, "C#5", "Bb3").
    static ClipRecipe FromJson(JsonReader& reader);
    // As above, the file named "clip recipe" (recipes held inside other data, tests).
    static ClipRecipe FromJson(const nlohmann::json& json);
    // One layer in the JSON form above (a song's instruments are layers without notes).
    static ClipLayer ReadLayer(JsonReader& reader);
    static ClipSpace ReadSpace(const JsonReader& reader);

    // "A4" → 440, "C#5", "Db5", "C-1"; nothing for a text that is not a note name.
    static std::optional<float> NoteFrequency(std::string_view name);
};

}  // namespace rr
