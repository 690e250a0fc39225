/*
 * Reads a song from JSON and lays it out as a ClipRecipe with one layer for each instrument that
 * plays. FromJson reads instruments and patterns before sections, and sections before the form,
 * because each stage checks its names against the earlier ones. Those checks are what let Seconds
 * and ToClip look names up with at(). ToClip then walks the whole form once per instrument, and
 * AddPart turns beats into notes timed in seconds from the song's start.
 */
#include "platform/sound/SongRecipe.hpp"

#include <cmath>
#include <sstream>

namespace rr {
namespace {

// Accepts the text only if stof uses all of it and the value is above 0 and at most 64, so "0.5x"
// is refused. What stof throws is swallowed so that bad text ends in the same Fail message, from
// which control must not return.
float Number(const JsonReader& r, const std::string& text, const std::string& what) {
    try {
        size_t used = 0;
        const float value = std::stof(text, &used);
        if (used == text.size() && value > 0.0f && value <= 64.0f) return value;
    } catch (const std::exception&) {
    }
    r.Fail("\"" + text + "\" is not a " + what);
}

SongRecipe::Step ReadStep(const JsonReader& r, const std::string& token) {
    SongRecipe::Step step;
    std::string notes = token;
    if (const size_t at = notes.find('@'); at != std::string::npos) {
        step.gain = Number(r, notes.substr(at + 1), "gain (like @0.8)");
        notes.resize(at);
    }
    if (const size_t colon = notes.find(':'); colon != std::string::npos) {
        step.beats = Number(r, notes.substr(colon + 1), "length in beats (like :0.5)");
        notes.resize(colon);
    }
    // A rest keeps its length but has no frequencies, so AddPart moves on in time without adding a
    // note.
    if (notes == "-") return step;
    if (notes == "x") {
        // Zero marks a hit: AddPart leaves it untransposed, and the synth then uses the layer's
        // own pitch or cutoff.
        step.frequencies.push_back(0.0f);
        return step;
    }
    std::istringstream chord(notes);
    for (std::string note; std::getline(chord, note, '+');) {
        const auto hz = ClipRecipe::NoteFrequency(note);
        if (!hz) r.Fail("\"" + note + "\" in \"" + token + "\" is not a note (like C4, F#3, Bb5), a rest (-) or a hit (x)");
        step.frequencies.push_back(*hz);
    }
    return step;
}

std::vector<SongRecipe::Step> ReadPattern(const JsonReader& r) {
    std::istringstream text(r.AsString());
    std::vector<SongRecipe::Step> steps;
    for (std::string token; text >> token;) steps.push_back(ReadStep(r, token));
    // AddPart reads the first step at once and wraps by the number of steps, so an empty pattern
    // must not get through.
    if (steps.empty()) r.Fail("a pattern needs at least one step");
    return steps;
}

SongRecipe::Part ReadPart(const JsonReader& r) {
    SongRecipe::Part part;
    if (r.Json().is_string()) {
        part.pattern = r.AsString();
        return part;
    }
    r.AllowOnly({"pattern", "transpose", "gain"});
    part.pattern = r.String("pattern");
    part.transpose = r.Int("transpose", 0, -48, 48);
    part.gain = r.Float("gain", 1.0f, 0.0f, 4.0f);
    return part;
}

// The notes of one part over `beats` beats from `start` seconds, the pattern repeated.
void AddPart(ClipLayer& layer, const std::vector<SongRecipe::Step>& steps, const SongRecipe::Part& part, double start,
             double beats, double secondsPerBeat, float hold) {
    // Semitones to a frequency factor: 12 doubles the pitch, -12 halves it.
    const double shift = std::exp2(part.transpose / 12.0);
    double beat = 0.0;
    // The small tolerance stops rounding in the summed beats from starting one more step right at
    // the section's end. Each step must be longer than zero beats for the loop to finish.
    for (size_t i = 0; beat < beats - 1e-6; i = (i + 1) % steps.size()) {
        const SongRecipe::Step& step = steps[i];
        // A step that would run past the section is cut there: with 3-beat steps in 4 beats, the
        // second one sounds for 1 beat.
        const double length = std::min<double>(step.beats, beats - beat);
        for (float hz : step.frequencies) {
            ClipNote note;
            note.start = float(start + beat * secondsPerBeat);
            // At 120 bpm a one-beat note with hold 0.9 lasts 0.45 of its 0.5 seconds, which leaves
            // a gap before the next.
            note.length = float(std::max(0.01, length * secondsPerBeat * hold));
            note.frequency = hz > 0.0f ? float(hz * shift) : 0.0f;
            note.gain = step.gain * part.gain;
            layer.notes.push_back(note);
        }
        beat += step.beats;
    }
}

}  // namespace

// A section counts each time the form names it; 8 bars of 4 beats at 120 bpm make 16 seconds.
double SongRecipe::Seconds() const {
    double bars = 0.0;
    for (const std::string& s : form) bars += sections.at(s).bars;
    return bars * beatsPerBar * 60.0 / bpm;
}

ClipRecipe SongRecipe::ToClip() const {
    ClipRecipe clip;
    clip.name = name;
    clip.gain = gain;
    clip.loop = loop;
    clip.space = space;
    clip.length = float(Seconds());
    const double secondsPerBeat = 60.0 / bpm;
    for (const auto& [instrument, sound] : instruments) {
        ClipLayer layer = sound;
        // Note times already count from the start of the song, so a start of the layer's own would
        // shift the whole instrument.
        layer.start = 0.0f;
        layer.length = 0.0f;
        double at = 0.0;
        for (const std::string& name : form) {
            const Section& section = sections.at(name);
            const double beats = double(section.bars) * beatsPerBar;
            if (auto part = section.play.find(instrument); part != section.play.end())
                AddPart(layer, patterns.at(part->second.pattern), part->second, at, beats, secondsPerBeat,
                        holds.at(instrument));
            // Time moves on even through sections where the instrument is silent, which keeps all
            // the layers in step.
            at += beats * secondsPerBeat;
        }
        // The synth plays a layer without notes as one single sound, so an instrument that never
        // plays must be left out.
        if (!layer.notes.empty()) clip.layers.push_back(std::move(layer));
    }
    return clip;
}

SongRecipe SongRecipe::FromJson(JsonReader& reader) {
    reader.AllowOnly({"type", "name", "bpm", "beatsPerBar", "gain", "loop", "space", "instruments", "patterns",
                      "sections", "form"});
    SongRecipe song;
    song.name = reader.String("name");
    song.bpm = reader.Float("bpm", song.bpm, 30.0f, 300.0f);
    song.beatsPerBar = reader.Int("beatsPerBar", song.beatsPerBar, 1, 16);
    song.gain = reader.Float("gain", song.gain, 0.0f, 1.0f);
    song.loop = reader.Bool("loop", song.loop);
    if (reader.Has("space")) song.space = ClipRecipe::ReadSpace(reader.Object("space"));
    const auto each = [&](const char* key, auto&& read) {
        const JsonReader group = reader.Object(key);
        for (const auto& [name, value] : group.Json().items()) {
            // Names starting with an underscore are skipped, so nothing else in the song can refer
            // to them.
            if (name.starts_with('_')) continue;
            const JsonReader at(value, reader.File(), std::string(key) + "." + name);
            read(name, at);
        }
    };
    each("instruments", [&](const std::string& name, const JsonReader& at) {
        if (!at.Json().is_object()) at.Fail("expected an instrument (a layer without notes)");
        // Works on a copy, because hold belongs to the song and is taken out before the rest is
        // read as a layer.
        nlohmann::json layer = at.Json();
        const float hold = at.Float("hold", 0.9f, 0.01f, 1.0f);
        layer.erase("hold");
        JsonReader without(layer, at.File(), at.Path());
        if (without.Has("notes")) at.Fail("notes", "an instrument's notes come from the patterns");
        song.instruments[name] = ClipRecipe::ReadLayer(without);
        song.holds[name] = hold;
    });
    each("patterns", [&](const std::string& name, const JsonReader& at) { song.patterns[name] = ReadPattern(at); });
    each("sections", [&](const std::string& name, const JsonReader& at) {
        at.AllowOnly({"bars", "play"});
        Section section;
        section.bars = at.Int("bars", section.bars, 1, 1000);
        const JsonReader play = at.Object("play");
        for (const auto& [instrument, value] : play.Json().items()) {
            const JsonReader part(value, reader.File(), at.Path() + ".play." + instrument);
            if (!song.instruments.contains(instrument)) part.Fail("no instrument has this name");
            Part p = ReadPart(part);
            if (!song.patterns.contains(p.pattern)) part.Fail("no pattern is called \"" + p.pattern + "\"");
            section.play[instrument] = p;
        }
        song.sections[name] = section;
    });
    song.form = reader.Strings("form");
    if (song.form.empty()) reader.Fail("form", "a song needs at least one section");
    for (const std::string& s : song.form)
        if (!song.sections.contains(s)) reader.Fail("form", "no section is called \"" + s + "\"");
    // Comes after the form's names are checked, since Seconds looks each of them up.
    if (song.Seconds() > 590.0) reader.Fail("form", "a song may last at most 590 seconds");
    return song;
}

}  // namespace rr
