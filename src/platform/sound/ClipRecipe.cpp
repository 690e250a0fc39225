#include "platform/sound/ClipRecipe.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace rr {
namespace {

using nlohmann::json;

constexpr float kMaxClipSeconds = 600.0f;
constexpr float kMaxFrequency = 20000.0f;

[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw std::runtime_error(path + ": " + problem);
}

std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// One JSON object being read, with the path that error messages name.
class Fields {
public:
    Fields(const json& value, std::string path) : value_(value), path_(std::move(path)) {
        if (!value_.is_object()) Fail(path_.empty() ? "clip" : path_, "expected an object");
    }

    // A misspelt field is reported rather than ignored; keys starting with '_' are notes.
    void AllowOnly(std::initializer_list<const char*> keys) const {
        for (const auto& [key, unused] : value_.items()) {
            if (key.starts_with('_')) continue;
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
                Fail(Join(path_, key), "unknown field");
        }
    }
    bool Has(const char* key) const { return value_.contains(key); }
    std::string Path(const char* key) const { return Join(path_, key); }
    const json& Get(const char* key) const {
        if (!Has(key)) Fail(Path(key), "missing");
        return value_.at(key);
    }
    // A number within [low, high]; absent gives the fallback.
    float Number(const char* key, float fallback, float low, float high) const {
        if (!Has(key)) return fallback;
        const json& v = Get(key);
        if (!v.is_number()) Fail(Path(key), "expected a number");
        const float x = v.get<float>();
        if (!(x >= low && x <= high))
            Fail(Path(key), Describe(x) + " is out of range (" + Describe(low) + " to " + Describe(high) + ")");
        return x;
    }
    int Integer(const char* key, int fallback, int low, int high) const {
        if (!Has(key)) return fallback;
        const json& v = Get(key);
        if (!v.is_number_integer()) Fail(Path(key), "expected a whole number");
        const auto x = v.get<long long>();
        if (x < low || x > high)
            Fail(Path(key), std::to_string(x) + " is out of range (" + std::to_string(low) + " to " +
                                std::to_string(high) + ")");
        return static_cast<int>(x);
    }
    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        const json& v = Get(key);
        if (!v.is_boolean()) Fail(Path(key), "expected true or false");
        return v.get<bool>();
    }
    std::string Text(const char* key, const std::string& fallback) const {
        if (!Has(key)) return fallback;
        const json& v = Get(key);
        if (!v.is_string()) Fail(Path(key), "expected a text");
        return v.get<std::string>();
    }
    template <class E>
    E Choice(const char* key, E fallback, std::initializer_list<std::pair<const char*, E>> names) const {
        if (!Has(key)) return fallback;
        const std::string text = Text(key, "");
        std::string known;
        for (const auto& [name, value] : names) {
            if (text == name) return value;
            known += (known.empty() ? "" : ", ") + std::string(name);
        }
        Fail(Path(key), "unknown value \"" + text + "\" (one of " + known + ")");
    }
    // Hz as a number, or a note name.
    float Frequency(const char* key, float fallback) const {
        if (!Has(key)) return fallback;
        const json& v = Get(key);
        if (v.is_string()) {
            const auto hz = ClipRecipe::NoteFrequency(v.get<std::string>());
            if (!hz) Fail(Path(key), "\"" + v.get<std::string>() + "\" is not a note name (like A4, C#5, Bb3)");
            return *hz;
        }
        return Number(key, fallback, 1.0f, kMaxFrequency);
    }
    const json& Array(const char* key) const {
        const json& v = Get(key);
        if (!v.is_array()) Fail(Path(key), "expected a list");
        return v;
    }
    Fields Object(const char* key) const { return Fields(Get(key), Path(key)); }

private:
    static std::string Describe(float x) {
        std::string s = std::to_string(x);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }

    const json& value_;
    std::string path_;
};

Envelope ReadEnvelope(const Fields& f) {
    f.AllowOnly({"attack", "decay", "sustain", "release"});
    Envelope e;
    e.attack = f.Number("attack", e.attack, 0.0f, kMaxClipSeconds);
    e.decay = f.Number("decay", e.decay, 0.0f, kMaxClipSeconds);
    e.sustain = f.Number("sustain", e.sustain, 0.0f, 1.0f);
    e.release = f.Number("release", e.release, 0.0f, kMaxClipSeconds);
    return e;
}

ClipNote ReadNote(const Fields& f, LayerKind kind) {
    f.AllowOnly({"t", "len", "freq", "gain"});
    ClipNote n;
    n.start = f.Number("t", 0.0f, 0.0f, kMaxClipSeconds);
    n.length = f.Number("len", n.length, 0.0f, kMaxClipSeconds);
    if (n.length <= 0.0f) Fail(f.Path("len"), "a note needs a length above 0");
    if (kind == LayerKind::Tone) f.Get("freq");  // a melody note must say its pitch
    n.frequency = f.Frequency("freq", 0.0f);
    n.gain = f.Number("gain", n.gain, 0.0f, 4.0f);
    return n;
}

ClipLayer ReadLayer(const Fields& f) {
    f.AllowOnly({"type", "wave", "colour", "freq", "endFreq", "vibrato", "cutoff", "endCutoff", "start",
                 "length", "envelope", "gain", "notes", "repeat", "seed"});
    ClipLayer l;
    f.Get("type");
    l.kind = f.Choice("type", l.kind, {{"tone", LayerKind::Tone}, {"noise", LayerKind::Noise}});
    const auto onlyFor = [&](const char* key, LayerKind kind) {
        if (f.Has(key) && l.kind != kind)
            Fail(f.Path(key), std::string("only goes with a ") + (kind == LayerKind::Tone ? "tone" : "noise") + " layer");
    };
    for (const char* key : {"wave", "freq", "endFreq", "vibrato"}) onlyFor(key, LayerKind::Tone);
    for (const char* key : {"colour", "cutoff", "endCutoff", "seed"}) onlyFor(key, LayerKind::Noise);

    l.wave = f.Choice("wave", l.wave,
                      {{"sine", Waveform::Sine}, {"square", Waveform::Square}, {"saw", Waveform::Saw},
                       {"triangle", Waveform::Triangle}});
    l.colour = f.Choice("colour", l.colour, {{"white", NoiseColour::White}, {"brown", NoiseColour::Brown}});
    l.frequency = f.Frequency("freq", l.frequency);
    l.endFrequency = f.Frequency("endFreq", 0.0f);
    if (f.Has("vibrato")) {
        const Fields v = f.Object("vibrato");
        v.AllowOnly({"rate", "depth"});
        l.vibratoRate = v.Number("rate", 5.0f, 0.0f, 100.0f);
        l.vibratoDepth = v.Number("depth", 0.5f, 0.0f, 24.0f);
    }
    l.cutoff = f.Frequency("cutoff", l.cutoff);
    l.endCutoff = f.Frequency("endCutoff", 0.0f);
    l.start = f.Number("start", 0.0f, 0.0f, kMaxClipSeconds);
    l.length = f.Number("length", 0.0f, 0.0f, kMaxClipSeconds);
    if (f.Has("envelope")) l.envelope = ReadEnvelope(f.Object("envelope"));
    l.gain = f.Number("gain", l.gain, 0.0f, 4.0f);
    l.repeat = f.Integer("repeat", 1, 1, 10000);
    l.seed = static_cast<std::uint32_t>(f.Integer("seed", 1, 0, 2147483647));
    if (f.Has("notes")) {
        const json& notes = f.Array("notes");
        if (notes.empty()) Fail(f.Path("notes"), "an empty list plays nothing; leave it out");
        for (size_t i = 0; i < notes.size(); ++i) l.notes.push_back(ReadNote(Fields(notes[i], Index(f.Path("notes"), i)), l.kind));
    } else if (f.Has("repeat")) {
        Fail(f.Path("repeat"), "only goes with \"notes\"");
    }
    return l;
}

// The length of a layer's sound when it says so itself, else 0.
double OwnLength(const ClipLayer& l) {
    if (l.notes.empty()) return l.length;
    double pattern = l.length;
    if (pattern <= 0.0)
        for (const ClipNote& n : l.notes) pattern = std::max(pattern, double(n.start) + n.length);
    return pattern * l.repeat;
}

}  // namespace

std::vector<ClipRecipe::Span> ClipRecipe::LayerSpans() const {
    std::vector<Span> spans;
    double cursor = 0.0;
    for (size_t i = 0; i < layers.size(); ++i) {
        const ClipLayer& l = layers[i];
        const double start = (arrangement == Arrangement::Sequence ? cursor : 0.0) + l.start;
        double length = OwnLength(l);
        const std::string where = "layers[" + std::to_string(i) + "]";
        if (length <= 0.0 && arrangement == Arrangement::Sequence)
            throw std::invalid_argument(where + ": a layer in a sequence needs a length");
        if (length <= 0.0) {
            if (this->length <= 0.0f)
                throw std::invalid_argument(where + ": needs a length, or the clip one");
            length = this->length - start;
            if (length <= 0.0) throw std::invalid_argument(where + ": starts after the clip's end");
        }
        spans.push_back(Span{start, length});
        cursor = start + length;
    }
    return spans;
}

double ClipRecipe::TotalLength() const {
    const auto spans = LayerSpans();  // also checks that every layer can be placed
    if (length > 0.0f) return length;
    double end = 0.0;
    for (const Span& s : spans) end = std::max(end, s.start + s.length);
    if (end <= 0.0) throw std::invalid_argument("length: a clip without layers needs a length");
    return end;
}

ClipRecipe ClipRecipe::FromJson(const json& json) {
    const Fields f(json, "");
    f.AllowOnly({"name", "length", "gain", "normalize", "loop", "sampleRate", "arrangement", "layers"});
    ClipRecipe r;
    r.name = f.Text("name", "");
    r.sampleRate = f.Integer("sampleRate", r.sampleRate, 8000, 96000);
    r.length = f.Number("length", 0.0f, 0.0f, kMaxClipSeconds);
    if (f.Has("length") && r.length <= 0.0f) Fail("length", "must be above 0");
    r.gain = f.Number("gain", r.gain, 0.0f, 1.0f);
    r.normalize = f.Bool("normalize", r.normalize);
    r.loop = f.Bool("loop", r.loop);
    r.arrangement = f.Choice("arrangement", r.arrangement,
                             {{"mix", Arrangement::Mix}, {"sequence", Arrangement::Sequence}});
    const auto& layers = f.Array("layers");
    for (size_t i = 0; i < layers.size(); ++i) r.layers.push_back(ReadLayer(Fields(layers[i], Index("layers", i))));
    try {
        if (r.TotalLength() > kMaxClipSeconds) Fail("length", "a clip may last at most 600 seconds");
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(e.what());
    }
    return r;
}

std::optional<float> ClipRecipe::NoteFrequency(std::string_view name) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') ++semitone, ++i;
    else if (name[i] == 'b') --semitone, ++i;
    const std::string_view octaveText = name.substr(i);
    const bool negative = octaveText.starts_with('-');
    const std::string_view digits = octaveText.substr(negative ? 1 : 0);
    if (digits.size() != 1 || !std::isdigit(static_cast<unsigned char>(digits[0]))) return std::nullopt;
    if (negative && digits[0] != '1') return std::nullopt;  // C-1 is the lowest note
    const int octave = (digits[0] - '0') * (negative ? -1 : 1);
    const int midi = 12 * (octave + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

}  // namespace rr
