/*
 * Turns JSON into a checked ClipRecipe and answers questions about it: where its layers sound, how
 * long it lasts, and which bytes identify it. FromJson reads the clip's own fields, then each
 * layer through ReadAnyLayer and its helpers, and finally runs ClipLength to prove that the layers
 * can be placed. LayerSpans and TotalLength use the same placement code later, so recipes built in
 * code obey the same placement rules. The difference is the `fail` callable: the reader reports
 * the field in the JSON, while ThrowInvalid throws std::invalid_argument.
 */
#include "platform/sound/ClipRecipe.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>


namespace rr {
namespace {

// Limits the single time fields as well as the whole clip; the message in FromJson spells out 600
// seconds and has to change with it.
constexpr float kMaxClipSeconds = 600.0f;
constexpr float kMaxFrequency = 20000.0f;

// Hz as a number, or a note name.
float Frequency(const JsonReader& r, const char* key, float fallback) {
    // A note name bypasses the range check below, but every accepted spelling lies between about
    // 7.7 Hz (Cb-1) and 16.7 kHz (B#9). The dereference relies on Fail not returning.
    if (r.Has(key) && r.Json().at(key).is_string()) {
        const std::string name = r.String(key);
        const auto hz = ClipRecipe::NoteFrequency(name);
        if (!hz) r.Fail(key, "\"" + name + "\" is not a note name (like A4, C#5, Bb3)");
        return *hz;
    }
    return r.Float(key, fallback, 1.0f, kMaxFrequency);
}

Envelope ReadEnvelope(const JsonReader& r) {
    r.AllowOnly({"attack", "decay", "sustain", "release"});
    // Starting from a default Envelope means that a field left out keeps the value from the
    // struct.
    Envelope e;
    e.attack = r.Float("attack", e.attack, 0.0f, kMaxClipSeconds);
    e.decay = r.Float("decay", e.decay, 0.0f, kMaxClipSeconds);
    e.sustain = r.Float("sustain", e.sustain, 0.0f, 1.0f);
    e.release = r.Float("release", e.release, 0.0f, kMaxClipSeconds);
    return e;
}

ClipNote ReadNote(const JsonReader& r, LayerKind kind) {
    r.AllowOnly({"t", "len", "freq", "gain"});
    ClipNote n;
    n.start = r.Float("t", 0.0f, 0.0f, kMaxClipSeconds);
    n.length = r.Float("len", n.length, 0.0f, kMaxClipSeconds);
    // The range given to Float includes 0, so a length of zero has to be refused separately.
    if (n.length <= 0.0f) r.Fail("len", "a note needs a length above 0");
    if (kind == LayerKind::Tone) r.Field("freq");  // a melody note must say its pitch
    // A noise hit without \"freq\" keeps 0, which ClipNote defines as having no cutoff of its own.
    n.frequency = Frequency(r, "freq", 0.0f);
    n.gain = r.Float("gain", n.gain, 0.0f, 4.0f);
    return n;
}

LayerFilter ReadFilter(const JsonReader& r) {
    r.AllowOnly({"cutoff", "envCutoff", "resonance"});
    LayerFilter f;
    f.cutoff = Frequency(r, "cutoff", 0.0f);
    // Makes the cutoff mandatory once a filter is given, because 0 would stand for no filter at
    // all.
    r.Field("cutoff");
    f.envCutoff = r.Has("envCutoff") ? Frequency(r, "envCutoff", 0.0f) : 0.0f;
    f.resonance = r.Float("resonance", 0.0f, 0.0f, 1.0f);
    return f;
}

EngineVoice ReadEngine(const JsonReader& r) {
    r.AllowOnly({"rpm", "cylinders", "firing", "roughness", "load", "brightness"});
    EngineVoice e;
    r.Field("rpm");
    e.rpm = r.Float("rpm", e.rpm, 100.0f, 30000.0f);
    e.cylinders = r.Int("cylinders", e.cylinders, 1, 16);
    // Needs the cylinder count already read, as the list must have exactly that many entries.
    e.firing = EngineVoice::ReadFiring(r, e.cylinders);
    e.roughness = r.Float("roughness", e.roughness, 0.0f, 1.0f);
    e.load = r.Float("load", e.load, 0.0f, 1.0f);
    e.brightness = r.Float("brightness", e.brightness, 0.0f, 1.0f);
    return e;
}

const char* KindName(LayerKind kind) {
    switch (kind) {
        case LayerKind::Tone: return "tone";
        case LayerKind::Noise: return "noise";
        case LayerKind::Engine: return "engine";
    }
    return "";
}

ClipLayer ReadAnyLayer(JsonReader& r) {
    r.AllowOnly({"type", "wave", "color", "freq", "endFreq", "vibrato", "cutoff", "endCutoff", "start", "length",
                 "envelope", "gain", "notes", "repeat", "seed", "detune", "filter", "engine"});
    ClipLayer l;
    // The kind comes first because the checks below, and later the notes, depend on it.
    l.kind = r.Enum<LayerKind>("type",
                               {{"tone", LayerKind::Tone}, {"noise", LayerKind::Noise}, {"engine", LayerKind::Engine}});
    // Refuses a key that the layer's kind would not use, so a misplaced setting is an error
    // instead of being silently ignored. A key that fits one kind passes that kind twice; for two
    // kinds the message names only the first.
    const auto onlyFor = [&](const char* key, LayerKind kind, LayerKind also) {
        if (r.Has(key) && l.kind != kind && l.kind != also)
            r.Fail(key, std::string("only goes with a ") + KindName(kind) + " layer");
    };
    for (const char* key : {"wave", "freq", "endFreq", "vibrato", "detune"}) onlyFor(key, LayerKind::Tone, LayerKind::Tone);
    for (const char* key : {"color", "cutoff", "endCutoff"}) onlyFor(key, LayerKind::Noise, LayerKind::Noise);
    onlyFor("seed", LayerKind::Noise, LayerKind::Engine);
    onlyFor("engine", LayerKind::Engine, LayerKind::Engine);
    if (l.kind == LayerKind::Engine) {
        if (r.Has("notes")) r.Fail("notes", "an engine layer plays one steady sound");
        // Read for every engine layer, whether or not the key was given, since the rpm has no
        // default in JSON.
        l.engine = ReadEngine(r.Object("engine"));
    }
    l.detune = r.Float("detune", 0.0f, -1200.0f, 1200.0f);
    if (r.Has("filter")) l.filter = ReadFilter(r.Object("filter"));

    // From here on fields are read whatever the kind: keys that do not fit were refused above, so
    // those fields simply keep their defaults.
    l.wave = r.Enum<Waveform>("wave",
                              {{"sine", Waveform::Sine}, {"square", Waveform::Square}, {"saw", Waveform::Saw},
                               {"triangle", Waveform::Triangle}},
                              l.wave);
    l.color = r.Enum<NoiseColor>("color", {{"white", NoiseColor::White}, {"brown", NoiseColor::Brown}}, l.color);
    l.frequency = Frequency(r, "freq", l.frequency);
    l.endFrequency = Frequency(r, "endFreq", 0.0f);
    if (r.Has("vibrato")) {
        const JsonReader v = r.Object("vibrato");
        v.AllowOnly({"rate", "depth"});
        // These defaults count only when a vibrato object is present; an empty one gives 5 Hz and
        // half a semitone, while leaving it out keeps both at 0.
        l.vibratoRate = v.Float("rate", 5.0f, 0.0f, 100.0f);
        l.vibratoDepth = v.Float("depth", 0.5f, 0.0f, 24.0f);
    }
    l.cutoff = Frequency(r, "cutoff", l.cutoff);
    l.endCutoff = Frequency(r, "endCutoff", 0.0f);
    l.start = r.Float("start", 0.0f, 0.0f, kMaxClipSeconds);
    l.length = r.Float("length", 0.0f, 0.0f, kMaxClipSeconds);
    if (r.Has("envelope")) l.envelope = ReadEnvelope(r.Object("envelope"));
    l.gain = r.Float("gain", l.gain, 0.0f, 4.0f);
    l.repeat = r.Int("repeat", 1, 1, 10000);
    // The reader works with int, so seeds stop at its maximum and the upper half of the unsigned
    // range cannot be written in JSON.
    l.seed = static_cast<std::uint32_t>(r.Int("seed", 1, 0, std::numeric_limits<int>::max()));
    if (r.Has("notes")) {
        l.notes = r.Array("notes", [&](JsonReader& n) { return ReadNote(n, l.kind); });
        if (l.notes.empty()) r.Fail("notes", "an empty list plays nothing; leave it out");
    } else if (r.Has("repeat")) {
        r.Fail("repeat", "only goes with \"notes\"");
    }
    return l;
}

// The length of a layer's sound when it says so itself, else 0.
double OwnLength(const ClipLayer& l) {
    if (l.notes.empty()) return l.length;
    double pattern = l.length;
    // Without a given length the pattern lasts until the latest note ends, whatever order the
    // notes are in. Notes ending at 0.5 and 1 s with a repeat of 4 give 4 s; a given length of 2 s
    // would make it 8.
    if (pattern <= 0.0)
        for (const ClipNote& n : l.notes) pattern = std::max(pattern, double(n.start) + n.length);
    return pattern * l.repeat;
}

// Where each layer sounds. A layer that cannot be placed goes to `fail(key, problem)`,
// which throws; the key is "layers[i]".
template <class Fail>
std::vector<ClipRecipe::Span> Place(const ClipRecipe& r, Fail&& fail) {
    std::vector<ClipRecipe::Span> spans;
    double cursor = 0.0;
    for (size_t i = 0; i < r.layers.size(); ++i) {
        const ClipLayer& l = r.layers[i];
        // In a sequence `start` is a gap after the previous layer. Layers of 1 s and 2 s, the
        // second with a start of 0.5, get the spans 0 to 1 and 1.5 to 3.5. In a mix the cursor is
        // ignored.
        const double start = (r.arrangement == Arrangement::Sequence ? cursor : 0.0) + l.start;
        double length = OwnLength(l);
        const std::string key = "layers[" + std::to_string(i) + "]";
        // Checked before the fallback below, so a sequence layer never borrows its length from the
        // clip.
        if (length <= 0.0 && r.arrangement == Arrangement::Sequence) fail(key, "a layer in a sequence needs a length");
        if (length <= 0.0) {
            if (r.length <= 0.0f) fail(key, "needs a length, or the clip one");
            // An open-ended layer in a mix fills the rest of the clip: a start of 1 in a clip of 3
            // s leaves 2 s. A layer with a length of its own is not cut to the clip here.
            length = r.length - start;
            if (length <= 0.0) fail(key, "starts after the clip's end");
        }
        spans.push_back(ClipRecipe::Span{start, length});
        cursor = start + length;
    }
    return spans;
}

// The clip's length, its layers placed as by Place.
template <class Fail>
double ClipLength(const ClipRecipe& r, Fail&& fail) {
    const auto spans = Place(r, fail);  // also checks that every layer can be placed
    // A stated length wins even when layers run past it; otherwise the latest end counts, which in
    // a mix need not belong to the last layer.
    if (r.length > 0.0f) return r.length;
    double end = 0.0;
    for (const ClipRecipe::Span& s : spans) end = std::max(end, s.start + s.length);
    if (end <= 0.0) fail("length", "a clip without layers needs a length");
    return end;
}

// Serves recipes that are already built, where no JSON reader is at hand to name the file.
[[noreturn]] void ThrowInvalid(const std::string& key, const std::string& problem) {
    throw std::invalid_argument(key + ": " + problem);
}

}  // namespace

std::vector<ClipRecipe::Span> ClipRecipe::LayerSpans() const { return Place(*this, ThrowInvalid); }

double ClipRecipe::TotalLength() const { return ClipLength(*this, ThrowInvalid); }

namespace {

ClipSpace ReadRoom(const JsonReader& r) {
    r.AllowOnly({"reverb", "room", "echo", "echoDelay", "echoFeedback"});
    // The default shares of reverb and echo are both 0, so an empty object adds neither.
    ClipSpace s;
    s.reverb = r.Float("reverb", s.reverb, 0.0f, 1.0f);
    s.room = r.Float("room", s.room, 0.0f, 1.0f);
    s.echo = r.Float("echo", s.echo, 0.0f, 1.0f);
    s.echoDelay = r.Float("echoDelay", s.echoDelay, 0.01f, 2.0f);
    s.echoFeedback = r.Float("echoFeedback", s.echoFeedback, 0.0f, 0.9f);
    return s;
}

// Appends the bytes of plain values to a text (a recipe's fingerprint).
class Bytes {
public:
    template <class T>
    Bytes& operator<<(const T& value) {
        // Keeps out strings and vectors, whose own bytes hold pointers instead of contents. A
        // struct with padding would still pass and could bring in stray bytes; those written whole
        // by Fingerprint consist of floats only.
        static_assert(std::is_trivially_copyable_v<T>);
        text_.append(reinterpret_cast<const char*>(&value), sizeof(T));
        return *this;
    }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

}  // namespace

std::vector<float> EngineVoice::ReadFiring(const JsonReader& r, int cylinders) {
    if (!r.Has("firing")) return {};
    std::vector<float> firing = r.Array("firing", [](JsonReader& at) {
        const float share = at.AsFloat();
        // Written as a negated range so that NaN is refused too. 1 is excluded because it is the
        // same moment as 0 of the next cycle.
        if (!(share >= 0.0f && share < 1.0f)) at.Fail("a share of the cycle lies in 0 to 1");
        return share;
    });
    // Four cylinders need four entries, such as 0, 0.25, 0.5 and 0.75. Neither their order nor
    // repeated values are checked.
    if (int(firing.size()) != cylinders)
        r.Fail("firing", "needs one share of the cycle per cylinder (" + std::to_string(cylinders) + ")");
    return firing;
}

ClipLayer ClipRecipe::ReadLayer(JsonReader& reader) { return ReadAnyLayer(reader); }

ClipSpace ClipRecipe::ReadSpace(const JsonReader& reader) { return ReadRoom(reader); }

std::string ClipRecipe::Fingerprint() const {
    Bytes b;
    // The number of layers, and later of firing shares and notes, goes ahead of the items, so that
    // differently divided lists cannot run together into the same bytes. A new field that affects
    // the sound must be added here, or recipes that differ only in it would get equal texts.
    b << sampleRate << length << gain << normalize << loop << arrangement << space << layers.size();
    for (const ClipLayer& l : layers) {
        b << l.kind << l.wave << l.color << l.frequency << l.endFrequency << l.vibratoRate << l.vibratoDepth << l.detune
          << l.cutoff << l.endCutoff << l.start << l.length << l.envelope << l.gain << l.repeat << l.seed << l.filter;
        // The engine is written field by field because its firing list is a vector and cannot be
        // copied as plain bytes.
        b << l.engine.rpm << l.engine.cylinders << l.engine.roughness << l.engine.load << l.engine.brightness
          << l.engine.firing.size();
        for (float f : l.engine.firing) b << f;
        b << l.notes.size();
        for (const ClipNote& n : l.notes) b << n;
    }
    // The text is raw memory and may contain zero bytes, so it must be handled by its size and not
    // as a C string.
    return b.Take();
}

ClipRecipe ClipRecipe::FromJson(JsonReader& reader) {
    reader.AllowOnly({"name", "length", "gain", "normalize", "loop", "sampleRate", "arrangement", "layers", "space"});
    ClipRecipe r;
    r.name = reader.String("name", "");
    r.sampleRate = reader.Int("sampleRate", r.sampleRate, 8000, 96000);
    r.length = reader.Float("length", 0.0f, 0.0f, kMaxClipSeconds);
    // Inside a recipe 0 means until the last layer ends, so a written 0 is refused instead of
    // quietly taking on that meaning.
    if (reader.Has("length") && r.length <= 0.0f) reader.Fail("length", "must be above 0");
    r.gain = reader.Float("gain", r.gain, 0.0f, 1.0f);
    r.normalize = reader.Bool("normalize", r.normalize);
    r.loop = reader.Bool("loop", r.loop);
    r.arrangement = reader.Enum<Arrangement>(
        "arrangement", {{"mix", Arrangement::Mix}, {"sequence", Arrangement::Sequence}}, r.arrangement);
    r.layers = reader.Array("layers", ReadAnyLayer);
    if (reader.Has("space")) r.space = ReadRoom(reader.Object("space"));
    // Passes placement errors on to the reader, so a bad layer is reported under its key, such as
    // layers[1].
    const auto fail = [&](const std::string& key, const std::string& problem) { reader.Fail(key, problem); };
    // Single fields are limited already, but repeats and sequences add up: a 1 s pattern repeated
    // 700 times is refused unless the clip states a shorter length.
    if (ClipLength(r, fail) > kMaxClipSeconds) reader.Fail("length", "a clip may last at most 600 seconds");
    return r;
}

ClipRecipe ClipRecipe::FromJson(const nlohmann::json& json) {
    JsonReader reader(json, "clip recipe");
    return FromJson(reader);
}

std::optional<float> ClipRecipe::NoteFrequency(std::string_view name) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return std::nullopt;
    // The letter may be in either case, while a flat must be a lower-case b, so \"bb3\" reads as
    // Bb3.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    size_t i = 1;
    // The size check above makes index 1 valid. The semitone may leave 0 to 11 without harm: Cb4
    // becomes -1 and lands on B3.
    if (name[i] == '#') ++semitone, ++i;
    else if (name[i] == 'b') --semitone, ++i;
    const std::string_view octaveText = name.substr(i);
    const bool negative = octaveText.starts_with('-');
    const std::string_view digits = octaveText.substr(negative ? 1 : 0);
    // Exactly one digit is accepted, so \"A#\" with no octave and \"A10\" both give nothing.
    if (digits.size() != 1 || !std::isdigit(static_cast<unsigned char>(digits[0]))) return std::nullopt;
    if (negative && digits[0] != '1') return std::nullopt;  // C-1 is the lowest note
    const int octave = (digits[0] - '0') * (negative ? -1 : 1);
    // Octave -1 starts at MIDI note 0 and A4 is 69. C#5 gives 12 * 6 + 1 = 73, four semitones
    // above A4, or about 554.4 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

}  // namespace rr
