/*
 * Turns a level's JSON into a checked LevelFile, for the current edition or the classic one. Each
 * edition's entry point reads its own fields and then hands over to ReadLevelBody, which reads the
 * shared ones and walks the track piece by piece. Values are checked as they are read, and rules
 * that span several pieces are checked once the track is complete. Later fields lean on earlier
 * ones: the theme gives the sky's defaults, the level's width those of the pieces, and a piece's
 * length the range for what stands on it. LoadAll adds the rules between files, that numbers are
 * unique and run from 1 without a gap.
 */
#include "scenes/LevelFile.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/sound/AudioClip.hpp"

namespace rr {
namespace {

constexpr float kSteepestRamp = 35.0f;  // degrees; steeper lips throw the car over backwards
constexpr float kSteepestBank = 30.0f;
constexpr float kSteepestSlope = 25.0f;
// The widest limit for lengths, rises, radii and fog distances that have no tighter one.
constexpr float kBig = 10000.0f;

// A field that must be there and lie within [min, max].
float Needed(const JsonReader& r, const std::string& key, float min, float max) {
    r.Field(key);  // "missing" when absent
    return r.Float(key, 0.0f, min, max);
}

// Reads three parts and sets alpha to 1. The fallback is handed back unchecked, alpha included.
glm::vec4 Color(const JsonReader& r, const std::string& key, glm::vec4 fallback) {
    if (!r.Has(key)) return fallback;
    const glm::vec3 rgb = r.Vec3(key);
    for (int i = 0; i < 3; ++i)
        if (rgb[i] < 0.0f || rgb[i] > 1.0f) r.Field(key).Fail("color parts must lie between 0 and 1");
    return {rgb, 1.0f};
}

// An empty result records that the file gave no color, which a default color could not tell apart
// from a chosen one.
std::optional<glm::vec4> OptionalColor(const JsonReader& r) {
    if (!r.Has("color")) return std::nullopt;
    return Color(r, "color", {});
}

// Fields left out keep the struct's own defaults or 0. A given period is at least 0.5, so it can
// never be zero.
LevelFile::Motion ReadMotion(JsonReader& r) {
    r.AllowOnly({"by", "period", "phase", "spin"});
    LevelFile::Motion m;
    m.by = r.Vec3("by", glm::vec3(0.0f));
    m.period = r.Float("period", m.period, 0.5f, 60.0f);
    m.phase = r.Float("phase", 0.0f, 0.0f, 1.0f);
    m.spin = r.Float("spin", 0.0f, -720.0f, 720.0f);
    return m;
}

// What every placed thing shares; `extra` names the fields only some kinds have.
LevelFile::Thing ReadThing(JsonReader& r, float pieceLength, float halfWidth) {
    LevelFile::Thing t;
    t.at = Needed(r, "at", 0.0f, pieceLength);
    // Things may stand up to 40 m beyond either road edge: on a 10 m wide road the offset runs
    // from -45 to 45.
    t.offset = r.Float("offset", 0.0f, -halfWidth - 40.0f, halfWidth + 40.0f);
    t.height = r.Float("height", 0.0f, -50.0f, 100.0f);
    t.size = r.Vec3("size");
    if (t.size.x <= 0.0f || t.size.y <= 0.0f || t.size.z <= 0.0f) r.Field("size").Fail("every side must be above 0 m");
    t.color = OptionalColor(r);
    if (r.Has("move")) {
        JsonReader move = r.Object("move");
        t.motion = ReadMotion(move);
    }
    return t;
}

// Each kind names its allowed fields before ReadThing reads the shared ones, so the list here has
// to include every field ReadThing knows.
LevelFile::Thing ReadHurdle(JsonReader& r, float length, float halfWidth) {
    r.AllowOnly({"at", "offset", "height", "size", "color", "move"});
    return ReadThing(r, length, halfWidth);
}

LevelFile::Thing ReadObstacle(JsonReader& r, float length, float halfWidth) {
    r.AllowOnly({"at", "offset", "height", "size", "color", "move", "sound"});
    LevelFile::Thing t = ReadThing(r, length, halfWidth);
    // Obstacles have no "solid" field of their own; only props let the file choose.
    t.solid = true;
    t.sound = r.Bool("sound", true);
    return t;
}

// Props are the only things with a choice of shape and an animation. Without a "solid" field they
// are not solid.
LevelFile::Thing ReadProp(JsonReader& r, float length, float halfWidth) {
    r.AllowOnly({"at", "offset", "height", "size", "color", "move", "shape", "solid", "animation"});
    LevelFile::Thing t = ReadThing(r, length, halfWidth);
    t.shape = r.Enum<MeshShape>("shape", {{"box", MeshShape::Box}, {"wedge", MeshShape::Wedge},
                                          {"cylinder", MeshShape::Cylinder}, {"sphere", MeshShape::Sphere}},
                                MeshShape::Box);
    t.solid = r.Bool("solid", false);
    if (r.Has("animation")) {
        JsonReader a = r.Object("animation");
        a.AllowOnly({"trigger", "speed"});
        t.animation = a.String("trigger");
        // An empty trigger is refused, because an empty animation name already means that the prop
        // has none.
        if (t.animation.empty()) a.Field("trigger").Fail("must name a trigger");
        t.animationSpeed = a.Float("speed", 1.0f, 0.0f, 10.0f);
    }
    return t;
}

// The length a piece's things are placed along.
float PlacementLength(const LevelFile::Piece& p) {
    // The arc along the turn's radius: 90 degrees at 20 m gives about 31.4 m. The sign of the
    // angle only tells the direction, so it is dropped.
    if (p.kind == LevelFile::PieceKind::Turn) return std::abs(glm::radians(p.angle)) * p.radius;
    return p.length;
}

// Each case lists its allowed fields and then reads those of its kind. Width and rails come after
// the switch because most kinds share them. A new kind also needs its name in ReadPiece's table.
void ReadKindFields(JsonReader& r, LevelFile::Piece& p, float levelWidth) {
    using K = LevelFile::PieceKind;
    switch (p.kind) {
        case K::Road:
            r.AllowOnly({"piece", "length", "rise", "width", "rails", "color", "speed", "boost", "lane", "hurdles",
                         "obstacles", "props", "checkpoint"});
            p.length = Needed(r, "length", 1.0f, kBig);
            p.rise = r.Float("rise", 0.0f, -kBig, kBig);
            // The limit grows with the length: a 100 m road may rise or drop about 46.6 m. The
            // text of the message repeats the constant, so change both together.
            if (std::abs(p.rise) > p.length * std::tan(glm::radians(kSteepestSlope)))
                r.Field("rise").Fail("slopes steeper than 25 degrees cannot be driven");
            break;
        case K::Ramp:
        case K::Kicker:
            r.AllowOnly({"piece", "length", "height", "width", "rails", "color", "speed", "boost", "lane", "hurdles",
                         "obstacles", "props", "cutScene"});
            p.length = Needed(r, "length", 1.0f, 200.0f);
            p.height = Needed(r, "height", 0.1f, 50.0f);
            // A 10 m ramp may be about 7 m high at most.
            if (p.height > p.length * std::tan(glm::radians(kSteepestRamp)))
                r.Field("height").Fail("ramps steeper than 35 degrees throw the car over");
            p.cutScene = r.Bool("cutScene", false);
            break;
        case K::Gap:
            // A gap has no width field, so it takes the level's width below, and that still limits
            // its lane.
            r.AllowOnly({"piece", "length", "rise", "speed", "boost", "lane"});
            p.length = Needed(r, "length", 1.0f, 300.0f);
            p.rise = r.Float("rise", 0.0f, -100.0f, 100.0f);
            break;
        case K::Turn:
            r.AllowOnly({"piece", "angle", "radius", "bank", "rise", "width", "rails", "color", "speed", "boost",
                         "lane", "hurdles", "obstacles", "props", "checkpoint"});
            p.angle = Needed(r, "angle", -360.0f, 360.0f);
            // The range above lets values near 0 through, and those would give an arc with next to
            // no length.
            if (std::abs(p.angle) < 1.0f) r.Field("angle").Fail("a turn turns at least 1 degree");
            p.radius = Needed(r, "radius", 1.0f, kBig);
            p.bank = r.Float("bank", 0.0f, 0.0f, kSteepestBank);
            p.rise = r.Float("rise", 0.0f, -kBig, kBig);
            break;
        case K::Finish:
            r.AllowOnly({"piece", "length", "gate", "width", "color", "speed", "lane", "props"});
            p.length = r.Float("length", 40.0f, 10.0f, kBig);
            p.gate = r.Float("gate", 10.0f, 2.0f, p.length - 2.0f);
            // A finish has rails in every case: the field is not in its list, and the read at the
            // end skips this kind.
            p.rails = true;
            break;
    }
    p.width = r.Float("width", levelWidth, 4.0f, 100.0f);
    // The check waits for the width. A 10 m wide road needs a radius of at least 5 + 2 = 7 m; the
    // message rounds the limit up to whole metres.
    if (p.kind == K::Turn && p.radius < p.width * 0.5f + 2.0f)
        r.Field("radius").Fail("must leave 2 m inside the road's inner edge (at least " +
                               std::to_string(static_cast<int>(std::ceil(p.width * 0.5f + 2.0f))) + ")");
    if (p.kind != K::Finish) p.rails = r.Bool("rails", false);
}

// A field that only the other edition's levels have is refused with the reason.
struct EditionField {
    const char* key;
    // The edition that may use the field; in the other one its presence is an error.
    LevelFile::Edition onlyIn;
    const char* problem;
};

// ClassicFromJson checks these before its list of allowed fields, so a classic file gets the
// reason.
constexpr EditionField kLevelFieldsOfOneEdition[] = {
    {"level", LevelFile::Edition::Current,
     "a classic level's number is its place in AllGameLevelsInfo's LevelsPrefabs"},
    {"time", LevelFile::Edition::Current, "a classic level has no time of its own: the classic run's clock is the same for every level"},
    {"reward", LevelFile::Edition::Current, "a classic level has no reward of its own: completing one always pays the same"},
    {"lives", LevelFile::Edition::Current, "a classic level has no lives of its own: every classic run has one second life"},
};

// This table works in both directions: the first row is refused in classic levels, the second in
// current ones.
constexpr EditionField kPieceFieldsOfOneEdition[] = {
    {"cutScene", LevelFile::Edition::Current, "the classic game has no slow-motion shots"},
    {"checkpoint", LevelFile::Edition::Classic,
     "checkpoints belong to the classic game's levels (assets/classic_levels); a current level is driven in one go"},
};

// The array is taken by reference so that its length is deduced, and a row added to a table is
// checked without further changes.
template <size_t N>
void RefuseOtherEditionsFields(const JsonReader& r, LevelFile::Edition edition, const EditionField (&fields)[N]) {
    for (const EditionField& f : fields)
        if (f.onlyIn != edition && r.Has(f.key)) r.Field(f.key).Fail(f.problem);
}

// The order matters. The kind comes first, then the refusals with their own reasons, ahead of the
// general field list in ReadKindFields. Only after that are length and width known, which limit
// the checkpoint, the lane and the placed things. `speed` belongs to the caller and carries over
// from piece to piece.
LevelFile::Piece ReadPiece(JsonReader& r, LevelFile::Edition edition, float levelWidth, float& speed) {
    LevelFile::Piece p;
    p.kind = r.Enum<LevelFile::PieceKind>("piece", {{"road", LevelFile::PieceKind::Road},
                                                    {"ramp", LevelFile::PieceKind::Ramp},
                                                    {"kicker", LevelFile::PieceKind::Kicker},
                                                    {"gap", LevelFile::PieceKind::Gap},
                                                    {"turn", LevelFile::PieceKind::Turn},
                                                    {"finish", LevelFile::PieceKind::Finish}});
    RefuseOtherEditionsFields(r, edition, kPieceFieldsOfOneEdition);
    if (r.Has("checkpoint") && p.kind != LevelFile::PieceKind::Road && p.kind != LevelFile::PieceKind::Turn)
        r.Field("checkpoint").Fail("a checkpoint stands on a road or a turn");
    ReadKindFields(r, p, levelWidth);
    // Measured from the start of the piece, along the arc for a turn, so it can only be read once
    // the kind's fields are in.
    if (r.Has("checkpoint")) p.checkpoint = r.Float("checkpoint", 0.0f, 0.0f, PlacementLength(p));
    p.color = OptionalColor(r);
    // The autopilot keeps the last speed it was given.
    if (r.Has("speed")) speed = r.Float("speed", 0.0f, 5.0f, 300.0f);
    // A given speed is at least 5, so 0 can only mean that no piece has set one yet. Pieces with
    // 60, nothing and 80 get 60, 60 and 80.
    if (speed <= 0.0f) r.Field("speed");  // "missing": the first piece must give one
    p.speed = speed;
    p.boost = r.Bool("boost", false);
    const float half = p.width * 0.5f;
    // The lane stays on the road: 8 m of width allows -4 to 4.
    p.lane = r.Float("lane", 0.0f, -half, half);
    const float along = PlacementLength(p);
    p.hurdles = r.ArrayOrEmpty("hurdles", [&](JsonReader& t) { return ReadHurdle(t, along, half); });
    p.obstacles = r.ArrayOrEmpty("obstacles", [&](JsonReader& t) { return ReadObstacle(t, along, half); });
    p.props = r.ArrayOrEmpty("props", [&](JsonReader& t) { return ReadProp(t, along, half); });
    return p;
}

// Rules that a single piece cannot check. The empty track is refused first, because front and back
// need at least one piece.
void CheckTrackShape(const JsonReader& r, const std::vector<LevelFile::Piece>& track) {
    const JsonReader list = r.Field("track");
    if (track.empty()) list.Fail("a track needs at least a road and a finish");
    const LevelFile::Piece& first = track.front();
    if (first.kind != LevelFile::PieceKind::Road || first.length < 2.0f * LevelFile::kSpawnDistance)
        list.Fail("the first piece must be a road at least 16 m long (the car starts 8 m into it)");
    // Stops before the last piece, which the next check covers. As the first piece must be a road
    // and the last a finish, an accepted track has two pieces or more.
    for (size_t i = 0; i + 1 < track.size(); ++i)
        if (track[i].kind == LevelFile::PieceKind::Finish)
            list.Fail("piece " + std::to_string(i) + " is a finish; only the last piece may be one");
    if (track.back().kind != LevelFile::PieceKind::Finish) list.Fail("the last piece must be a finish");
    if (first.checkpoint && *first.checkpoint <= LevelFile::kSpawnDistance)
        list.Fail("piece 0's checkpoint stands behind the car's start (8 m into the piece)");
    // Only neighbours are compared, so three gaps in a row are reported at the first pair.
    for (size_t i = 0; i + 1 < track.size(); ++i)
        if (track[i].kind == LevelFile::PieceKind::Gap && track[i + 1].kind == LevelFile::PieceKind::Gap)
            list.Fail("pieces " + std::to_string(i) + " and " + std::to_string(i + 1) + " are both gaps; join them");
}

// The fog distances and the sun's direction do not come from the theme; they keep the struct's
// defaults.
LevelFile::Sky ThemeSky(const LevelTheme& theme) {
    LevelFile::Sky s;
    s.top = theme.skyTop;
    s.horizon = theme.skyHorizon;
    s.fog = theme.fog;
    s.ambient = theme.ambient;
    s.sun = theme.sun;
    return s;
}

// `s` arrives filled with the theme's sky, and each field the file leaves out keeps that value.
LevelFile::Sky ReadSky(JsonReader& r, LevelFile::Sky s) {
    r.AllowOnly({"top", "horizon", "ambient", "fog", "fogStart", "fogEnd", "sun", "sunDirection"});
    s.top = glm::vec3(Color(r, "top", {s.top, 1}));
    s.horizon = glm::vec3(Color(r, "horizon", {s.horizon, 1}));
    s.ambient = glm::vec3(Color(r, "ambient", {s.ambient, 1}));
    s.fog = glm::vec3(Color(r, "fog", {s.fog, 1}));
    s.sun = glm::vec3(Color(r, "sun", {s.sun, 1}));
    s.fogStart = r.Float("fogStart", s.fogStart, 0.0f, kBig);
    // The lower limit uses the fogStart just read, so the two reads cannot change places. It keeps
    // the end at least 1 m behind the start.
    s.fogEnd = r.Float("fogEnd", s.fogEnd, s.fogStart + 1.0f, kBig);
    s.sunDirection = r.Vec3("sunDirection", s.sunDirection);
    // Written as a negated test so that a y that is not a number fails too.
    if (!(s.sunDirection.y < 0.0f)) r.Field("sunDirection").Fail("the sun must shine downwards (y below 0)");
    return s;
}

// Every color is optional and falls back to the palette's built-in one.
LevelFile::Palette ReadPalette(JsonReader& r) {
    r.AllowOnly({"road", "ramp", "rail", "hurdle", "obstacle", "finish", "prop", "checkpoint"});
    LevelFile::Palette p;
    p.road = Color(r, "road", p.road);
    p.ramp = Color(r, "ramp", p.ramp);
    p.rail = Color(r, "rail", p.rail);
    p.hurdle = Color(r, "hurdle", p.hurdle);
    p.obstacle = Color(r, "obstacle", p.obstacle);
    p.finish = Color(r, "finish", p.finish);
    p.prop = Color(r, "prop", p.prop);
    p.checkpoint = Color(r, "checkpoint", p.checkpoint);
    return p;
}

std::string Listed(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// Only the name is stored. An unknown one is refused here with the list of valid names, and a file
// without a theme gets "hills".
std::string ReadTheme(const JsonReader& r) {
    if (!r.Has("theme")) return "hills";
    const std::string name = r.String("theme");
    if (!LevelTheme::Find(name))
        r.Field("theme").Fail("unknown theme \"" + name + "\" (expected one of: " + Listed(LevelTheme::Names()) + ")");
    return name;
}

SceneryBand ReadScenery(JsonReader& r) {
    r.AllowOnly({"kind", "density", "near", "far", "seed"});
    SceneryBand band;
    band.kind = r.String("kind");
    const auto& kinds = SceneryBand::Kinds();
    if (std::find(kinds.begin(), kinds.end(), band.kind) == kinds.end())
        r.Field("kind").Fail("unknown scenery \"" + band.kind + "\" (expected one of: " + Listed(kinds) + ")");
    band.density = r.Float("density", band.density, 0.0f, 50.0f);
    band.near = r.Float("near", band.near, 2.0f, 300.0f);
    // The default is raised along with `near`, so a file may set `near` alone: with 300 and no
    // `far`, the band ends at 301 or beyond.
    band.far = r.Float("far", std::max(band.far, band.near + 1.0f), band.near + 1.0f, 400.0f);
    band.seed = static_cast<unsigned>(r.Int("seed", 1, 0, 1000000));
    return band;
}

// A clip recipe inside the level file: its errors name the level file and the field.
std::shared_ptr<const AudioClip> ReadClip(const JsonReader& r) {
    try {
        return AudioClip::FromJson(r.Json());
    } catch (const AssetError& e) {
        // Joins the clip's inner position to the place in the level: a problem at "x" in the clip
        // under "hitSound" is reported at "hitSound.x".
        throw AssetError(r.File(), e.Where().empty() ? r.Path() : r.Path() + "." + e.Where(), e.Problem());
    } catch (const std::invalid_argument& e) {
        r.Fail(e.what());
    }
}

// What both editions' files share; `FromJson` and `ClassicFromJson` read the rest.
void ReadLevelBody(JsonReader& r, LevelFile& level) {
    // The caller must have set `edition` already, as ReadPiece uses it to refuse fields. Width has
    // to be read before the track, and the theme before the sky.
    level.file = r.File();
    level.name = r.String("name");
    level.start = r.Vec3("start", glm::vec3(0.0f));
    level.heading = r.Float("heading", 0.0f, -360.0f, 360.0f);
    level.width = r.Float("width", level.width, 4.0f, 100.0f);
    level.fallDepth = r.Float("fallDepth", level.fallDepth, 1.0f, 100.0f);
    level.theme = ReadTheme(r);
    // The sky starts as the theme's even when the file has no "sky" at all.
    level.sky = ThemeSky(level.Theme());
    if (r.Has("sky")) {
        JsonReader sky = r.Object("sky");
        level.sky = ReadSky(sky, level.sky);
    }
    if (r.Has("scenery")) level.scenery = r.Array("scenery", ReadScenery);
    if (r.Has("palette")) {
        JsonReader palette = r.Object("palette");
        level.palette = ReadPalette(palette);
    }
    // Lives across the whole track, so that a piece can inherit the speed of the one before it.
    // The 0 marks that none was given.
    float speed = 0.0f;
    level.track = r.Array("track", [&](JsonReader& piece) { return ReadPiece(piece, level.edition, level.width, speed); });
    CheckTrackShape(r, level.track);
    if (r.Has("route")) level.route = RoutePoint::ListFromJson(r, "route");
    if (r.Has("hitSound")) level.hitSound = ReadClip(r.Object("hitSound"));
}

}  // namespace

LevelFile LevelFile::FromJson(JsonReader& r) {
    r.AllowOnly({"level", "name", "time", "reward", "lives", "start", "heading", "width", "fallDepth", "theme", "sky",
                 "palette", "scenery", "track", "route", "hitSound"});
    LevelFile level;
    // Makes the field required. The fallback 0 in the next read lies outside the range and is
    // never a level's number.
    r.Field("level");
    level.number = r.Int("level", 0, 1, 999);
    r.Field("time");
    level.time = r.Int("time", 0, 5, 3600);
    level.reward = r.Int("reward", 1500, 0, 1000000);
    level.lives = r.Int("lives", 1, 1, 99);
    ReadLevelBody(r, level);
    return level;
}

// A classic file carries no number, time, reward or lives, so those members keep the struct's
// defaults.
LevelFile LevelFile::ClassicFromJson(JsonReader& r) {
    RefuseOtherEditionsFields(r, Edition::Classic, kLevelFieldsOfOneEdition);
    r.AllowOnly({"name", "start", "heading", "width", "fallDepth", "theme", "sky", "palette", "scenery", "track", "route",
                 "hitSound"});
    LevelFile level;
    // Has to be set before the body is read, or checkpoints would be refused and cut scenes
    // accepted.
    level.edition = Edition::Classic;
    ReadLevelBody(r, level);
    return level;
}

LevelFile LevelFile::Load(const std::string& relativePath) { return Assets::LoadFile<LevelFile>(relativePath); }

LevelFile LevelFile::LoadClassic(const std::string& relativePath) {
    // LoadFile reads a type through its FromJson, and LevelFile's own one reads the current
    // edition. This wrapper leads the same loader to ClassicFromJson instead.
    struct Classic {
        LevelFile level;
        static Classic FromJson(JsonReader& r) { return {ClassicFromJson(r)}; }
    };
    return Assets::LoadFile<Classic>(relativePath).level;
}

// Looks the name up on each call. A LevelFile whose theme name is not in the table gets "hills",
// so that theme must stay in the table.
const LevelTheme& LevelFile::Theme() const {
    const LevelTheme* found = LevelTheme::Find(theme);
    return found ? *found : *LevelTheme::Find("hills");
}

unsigned LevelFile::WorldSeed() const {
    // The level's name and number: the same world every time it is played, another for every level.
    unsigned seed = 2166136261u ^ static_cast<unsigned>(number);
    // Each step depends on the ones before, so the order of the letters counts too. Renaming a
    // level therefore changes its seed. The cast gives the same result whether or not char is
    // signed, and unsigned overflow simply wraps.
    for (const char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    return seed;
}

// Indices into `track`, in driving order; empty when no piece has a checkpoint.
std::vector<int> LevelFile::CheckpointPieces() const {
    std::vector<int> pieces;
    for (size_t i = 0; i < track.size(); ++i)
        if (track[i].checkpoint) pieces.push_back(static_cast<int>(i));
    return pieces;
}

// Returns the levels in order of their number, so levels[0] is level 1. A missing folder gives an
// empty list, while one bad file makes the whole load throw.
std::vector<LevelFile> LevelFile::LoadAll() {
    const std::filesystem::path folder = AssetPaths::Root() / "levels";
    std::vector<std::string> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return {};
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back("levels/" + entry.path().filename().string());
    // A directory is listed in no fixed order; sorting makes the same file get the blame each time
    // when two clash.
    std::sort(files.begin(), files.end());

    std::vector<LevelFile> levels;
    std::map<int, std::string> byNumber;
    for (const std::string& file : files) {
        LevelFile level = Load(file);
        // emplace leaves an existing entry alone, so on a duplicate `it` points to the file that
        // took the number first.
        auto [it, fresh] = byNumber.emplace(level.number, file);
        if (!fresh)
            throw AssetError(file, "level", std::to_string(level.number) + " is also the number of " + it->second);
        levels.push_back(std::move(level));
    }
    // The order of the names is not enough: as text, "10.json" comes before "2.json".
    std::sort(levels.begin(), levels.end(), [](const LevelFile& a, const LevelFile& b) { return a.number < b.number; });
    // Numbers are unique and at least 1 by now, so any gap shows as a mismatch with the place in
    // the list. With 1, 2 and 4, the third entry fails and level 3 is named as missing.
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].number != static_cast<int>(i) + 1)
            throw AssetError(levels[i].file, "level",
                             std::to_string(levels[i].number) + " leaves a gap: there is no level " + std::to_string(i + 1));
    return levels;
}

}  // namespace rr
