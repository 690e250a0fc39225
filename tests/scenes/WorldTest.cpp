// The world round a level's track: the ground stays under the falling zone wherever a car
// can come down, scenery keeps off the road, and a level's theme is read or refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <glm/geometric.hpp>
#include <utility>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/render/Mesh.hpp"
#include "scenes/LevelFile.hpp"
#include "scenes/RoadFootprint.hpp"
#include "scenes/SceneryClearance.hpp"
#include "scenes/SceneryPlacer.hpp"
#include "scenes/Terrain.hpp"
#include "scenes/TrackBuilder.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/QualitySettings.hpp"
#include "scenes/WorldBuilder.hpp"

namespace rr {
namespace {

// Every shipped level of both games.
std::vector<LevelFile> ShippedLevels() {
    std::vector<LevelFile> levels = LevelFile::LoadAll();
    // Classic files are numbered from 01 without gaps: the first missing number ends the loop, so
    // a level numbered after a hole would go untested without any failure.
    for (int n = 1;; ++n) {
        char file[48];
        std::snprintf(file, sizeof file, "classic_levels/level%02d.json", n);
        if (!std::filesystem::exists(AssetPaths::Root() / file)) break;
        levels.push_back(LevelFile::LoadClassic(file));
    }
    return levels;
}

// Reads a level from text under the name levels/test.json; the refusal tests expect that name at
// the start of each message.
LevelFile Parse(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text);
    JsonReader reader(json, "levels/test.json");
    return LevelFile::FromJson(reader);
}

// A small level whose pieces the tests address by index: 0 road (60 long), 1 kicker, 2 gap (20
// long), 3 turn, 4 finish. Both arguments are pasted in after an existing field, so text that
// isn't empty must begin with a comma, as in `, "theme": "night"`; otherwise the JSON doesn't
// parse.
std::string Level(const std::string& fields, const std::string& firstPieceExtra = "") {
    return R"({"level": 1, "name": "T", "time": 60)" + fields +
           R"(, "track": [{"piece": "road", "length": 60, "speed": 60)" + firstPieceExtra +
           R"(}, {"piece": "kicker", "length": 8, "height": 1.6}, {"piece": "gap", "length": 20},
               {"piece": "turn", "angle": 90, "radius": 30}, {"piece": "finish", "speed": 40}]})";
}

// Ground for a level with its own theme and seed, reaching 256 units past the horizon radius. That
// radius comes from the sky, so a level with another sky can get ground of another size.
Terrain GroundOf(const LevelFile& level, const TrackLayout& layout) {
    return Terrain(layout, level.Theme(), level.WorldSeed(), WorldBuilder::HorizonRadius(level.sky) + 256.0f);
}

// Whether the triangle's bounding box, seen from above, meets the zone; touching counts. The vec2s
// hold x and z, so their `.y` is a world z. The test errs towards yes: with the zone's corner at
// (0, 0), a triangle on (-10, 5), (5, -10), (-10, -10) misses it, but its box reaches (5, 5) and
// so counts as over the zone.
bool InZone(const Terrain& t, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec2 lo = glm::min(glm::vec2(a.x, a.z), glm::min(glm::vec2(b.x, b.z), glm::vec2(c.x, c.z)));
    const glm::vec2 hi = glm::max(glm::vec2(a.x, a.z), glm::max(glm::vec2(b.x, b.z), glm::vec2(c.x, c.z)));
    return hi.x >= t.ZoneMin().x && lo.x <= t.ZoneMax().x && hi.y >= t.ZoneMin().y && lo.y <= t.ZoneMax().y;
}

// Every face of the drawn ground that reaches over the falling zone lies wholly below the
// zone's top: a car that leaves the road falls past no ground into the zone, as before.
TEST(Terrain, EveryFaceOverTheFallingZoneLiesBelowItsTop) {
    for (const LevelFile& level : ShippedLevels()) {
        SCOPED_TRACE(level.file);
        const TrackLayout layout(level);
        const Terrain terrain = GroundOf(level, layout);
        int faces = 0, overZone = 0;
        float highest = -1e9f;
        for (const Terrain::Tile& tile : terrain.MakeTiles())
            for (const auto& mesh : {tile.flat, tile.steep, tile.high}) {
                // A tile leaves a kind of ground null when it has no mesh of that kind.
                if (!mesh) continue;
                EXPECT_EQ(mesh->Problem(), "");
                for (size_t i = 0; i < mesh->indices.size(); i += 3) {
                    const glm::vec3 a = mesh->positions[mesh->indices[i]], b = mesh->positions[mesh->indices[i + 1]],
                                    c = mesh->positions[mesh->indices[i + 2]];
                    ++faces;
                    highest = std::max({highest, a.y, b.y, c.y});
                    if (!InZone(terrain, a, b, c)) continue;
                    ++overZone;
                    // A flat triangle is nowhere higher than its highest corner, so checking the
                    // three corners covers the whole face.
                    EXPECT_LT(std::max({a.y, b.y, c.y}), terrain.FallZoneTop()) << "a face near " << a.x << ", " << a.z;
                }
            }
        // Without this the test would pass if no face were ever found over the zone.
        EXPECT_GT(overZone, 0);
        // Hills rise beyond the valley, and the ground goes on to the horizon.
        EXPECT_GT(highest, terrain.FallZoneTop() + 5.0f);
        // A ceiling on the triangles of one level's ground, all tiles and kinds together.
        EXPECT_LT(faces, 120000);
        const glm::vec2 size = terrain.Max() - terrain.Min();
        // The shorter side must span the horizon's diameter, not just its radius.
        EXPECT_GE(std::min(size.x, size.y), 2.0f * WorldBuilder::HorizonRadius(level.sky));
    }
}

// The smooth ground (the low preset's) is the faceted ground's very faces, each in the same
// kind of ground and wound the same way, with shared corners: far fewer vertices, each normal
// a unit one facing up.
TEST(Terrain, SmoothGroundHasTheFacetedFacesWithSharedCorners) {
    const LevelFile level = LevelFile::LoadAll().front();
    const TrackLayout layout(level);
    const Terrain terrain = GroundOf(level, layout);
    const std::vector<Terrain::Tile> faceted = terrain.MakeTiles(true), smooth = terrain.MakeTiles(false);
    ASSERT_EQ(faceted.size(), smooth.size());
    size_t facetedVertices = 0, smoothVertices = 0;
    for (size_t t = 0; t < faceted.size(); ++t) {
        const Terrain::Tile &f = faceted[t], &s = smooth[t];
        for (const auto& [a, b] : {std::pair{f.flat, s.flat}, std::pair{f.steep, s.steep}, std::pair{f.high, s.high}}) {
            // A kind must be present in both versions or absent from both; after this, checking
            // `a` alone is enough to skip the pair.
            ASSERT_EQ(a == nullptr, b == nullptr) << "tile " << t;
            if (!a) continue;
            EXPECT_EQ(b->Problem(), "");
            ASSERT_EQ(a->indices.size(), b->indices.size()) << "tile " << t;
            // Corners are compared through the indices, because shared corners give the two meshes
            // different vertex numbering. Equal positions in equal order also prove the same
            // winding. The match is exact, with no tolerance, so both versions must compute their
            // heights identically.
            for (size_t i = 0; i < a->indices.size(); ++i)
                ASSERT_EQ(a->positions[a->indices[i]], b->positions[b->indices[i]]) << "tile " << t << " corner " << i;
            for (const glm::vec3& n : b->normals) {
                EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
                EXPECT_GT(n.y, 0.0f);
            }
            facetedVertices += a->VertexCount();
            smoothVertices += b->VertexCount();
        }
    }
    // Multiplied rather than divided to stay in whole numbers: 3000 faceted vertices allow at most
    // 999 smooth ones.
    EXPECT_LT(smoothVertices * 3, facetedVertices);
}

TEST(Terrain, TheGroundUnderAGapIsAHollowBelowTheValleyFloor) {
    const LevelFile level = Parse(Level(""));
    const TrackLayout layout(level);
    const Terrain terrain = GroundOf(level, layout);
    // The middle of the 20-unit gap and the middle of the 60-unit road. The two limits below are
    // half a unit apart, so the hollow must be deeper than the ground beside the road, not merely
    // low.
    const glm::vec3 overGap = layout.At(2, 10.0f).position;
    const glm::vec3 byRoad = layout.At(0, 30.0f).position;
    EXPECT_LT(terrain.Height({overGap.x, overGap.z}), terrain.Floor() - 4.0f);
    EXPECT_GT(terrain.Height({byRoad.x, byRoad.z}), terrain.Floor() - 3.5f);
}

TEST(Scenery, EveryShippedLevelHasSceneryAndNothingStandsOnItsRoad) {
    for (const LevelFile& level : ShippedLevels()) {
        SCOPED_TRACE(level.file);
        EXPECT_NE(LevelTheme::Find(level.theme), nullptr);
        // Each problem becomes a failure of its own, so one run lists everything that stands in
        // the way on every level.
        for (const std::string& problem : SceneryClearance::Problems(level)) ADD_FAILURE() << problem;
        const TrackLayout layout(level);
        // Level ground at height 0 stands in for the terrain, as the count is what matters here.
        const auto items = SceneryPlacer::Place(layout, RoadFootprint(layout), [](glm::vec2) { return 0.0f; });
        EXPECT_GE(items.size(), 10u);
    }
}

// The quality preset thins or thickens the scenery as a level is built; the default places
// just what the level file asks for, so headless runs see the level's own.
TEST(Scenery, TheQualityPresetScalesTheSceneryAsALevelIsBuilt) {
    const LevelFile level = LevelFile::LoadAll().front();
    const TrackLayout layout(level);
    // Builds the level under one preset and counts the children of its "Scenery" object, caught by
    // name as the builder asks for it. The preset is global and must be set before the build. The
    // pointer belongs to the local world, so the count is taken before that world goes; no such
    // object counts as 0.
    const auto count = [&](QualityPreset preset) {
        QualitySettings::Current().preset = preset;
        World world;
        Scene& scene = world.CreateScene("Level1");
        SceneObject* scenery = nullptr;
        TrackBuilder::Build(level, layout, [&](const std::string& name) -> SceneObject& {
            SceneObject& made = scene.CreateObject(name);
            if (name == "Scenery") scenery = &made;
            return made;
        });
        return scenery ? scenery->ChildCount() : size_t(0);
    };
    const size_t low = count(QualityPreset::Low), medium = count(QualityPreset::Medium), high = count(QualityPreset::High);
    // Puts the global settings back so that later tests don't inherit the High preset.
    QualitySettings::Reset();
    const auto own = SceneryPlacer::Place(layout, RoadFootprint(layout), [](glm::vec2) { return 0.0f; });
    EXPECT_EQ(medium, own.size());
    // With 100 items at medium, low must stay under 70 and high must exceed 130. Multiplying
    // before dividing keeps the whole-number limits from collapsing to 0 or to medium itself.
    EXPECT_LT(low, medium * 7 / 10);
    EXPECT_GT(high, medium * 13 / 10);
}

// The footprint covers the road, its rails and a gap's flight; a spot beside them is clear.
TEST(Scenery, TheRoadFootprintCoversRoadsTurnsAndGaps) {
    const LevelFile level = Parse(Level(""));
    const TrackLayout layout(level);
    const RoadFootprint road(layout);
    auto ground = [](glm::vec3 p) { return glm::vec2(p.x, p.z); };
    EXPECT_EQ(road.Distance(ground(layout.At(0, 30.0f, 4.0f).position)), 0.0f);
    EXPECT_EQ(road.Distance(ground(layout.At(2, 10.0f).position)), 0.0f);
    EXPECT_EQ(road.Distance(ground(layout.At(3, 20.0f, -4.5f).position)), 0.0f);
    // A point 15 from the centre line lies 10 from the footprint, which puts the road's edge at 5;
    // the probe at 4 above is therefore inside it.
    EXPECT_NEAR(road.Distance(ground(layout.At(0, 30.0f, 15.0f).position)), 10.0f, 0.05f);
}

TEST(Scenery, APropOnTheRoadOrBrushingItsEdgeIsReported) {
    struct Case {
        const char* prop;
        bool reported;
    };
    // With the road's edge at 5 and props 1 wide, the second prop's near side is at 5.1: off the
    // road, yet close enough to be reported. The third rests at 5.5 but its move of 4 carries it
    // over the road. The last has its near side at 8.5 and is left alone.
    for (const Case& c : {Case{R"({"at": 30, "offset": 0, "size": [1, 2, 1]})", true},
                          Case{R"({"at": 30, "offset": 5.6, "size": [1, 2, 1]})", true},
                          Case{R"({"at": 30, "offset": 6, "size": [1, 1, 1], "move": {"by": [-4, 0, 0]}})", true},
                          Case{R"({"at": 30, "offset": 9, "size": [1, 6, 1], "shape": "cylinder"})", false}}) {
        SCOPED_TRACE(c.prop);
        const LevelFile level = Parse(Level(R"(, "scenery": [])", std::string(R"(, "props": [)") + c.prop + "]"));
        const auto problems = SceneryClearance::Problems(level);
        // An assertion, not an expectation, since `problems[0]` is read next and must exist.
        ASSERT_EQ(problems.size(), c.reported ? 1u : 0u);
        // `rfind` from position 0 tests for a prefix. Props are counted from 1 in the message,
        // pieces from 0.
        if (c.reported) EXPECT_EQ(problems[0].rfind("prop 1 (piece 0) stands ", 0), 0u) << problems[0];
    }
}

TEST(LevelTheme, ALevelNamesItsThemeAndItsScenery) {
    const LevelFile level = Parse(Level(R"(, "theme": "desert", "scenery": [{"kind": "cactus", "density": 3, "near": 5, "far": 20, "seed": 4}])"));
    EXPECT_EQ(level.Theme().name, "desert");
    EXPECT_EQ(level.Theme().flatTexture, "sand");
    ASSERT_EQ(level.Scenery().size(), 1u);
    EXPECT_EQ(level.Scenery()[0].kind, "cactus");
    EXPECT_FLOAT_EQ(level.Scenery()[0].far, 20.0f);
    // The theme's sky where the file gives none, the file's where it does.
    EXPECT_EQ(level.sky.horizon, LevelTheme::Find("desert")->skyHorizon);
    // The sky here sets one field, so the theme must fill in the others one by one rather than be
    // dropped as a whole.
    const LevelFile night = Parse(Level(R"(, "theme": "night", "sky": {"fogEnd": 300})"));
    EXPECT_EQ(night.sky.top, LevelTheme::Find("night")->skyTop);
    EXPECT_FLOAT_EQ(night.sky.fogEnd, 300.0f);
    // No theme: the green hills and their scenery.
    const LevelFile plain = Parse(Level(""));
    EXPECT_EQ(plain.Theme().name, "hills");
    EXPECT_FALSE(plain.Scenery().empty());
}

TEST(LevelTheme, AnUnknownThemeOrSceneryIsOneLineNamingTheFileAndField) {
    struct Case {
        std::string fields;
        std::string message;
    };
    // Each message is given just as far as it is pinned down; the wording after it is free. Fields
    // are named by their path, with list entries counted from 0. In the third case `near` is 30
    // and `far` is 10, and the blame falls on `far`.
    for (const Case& c : {Case{R"(, "theme": "moon")", "levels/test.json: theme: unknown theme \"moon\" (expected one of: "},
                          Case{R"(, "scenery": [{"kind": "unicorn"}])", "levels/test.json: scenery[0].kind: unknown scenery \"unicorn\""},
                          Case{R"(, "scenery": [{"kind": "tree", "near": 30, "far": 10}])", "levels/test.json: scenery[0].far: "},
                          Case{R"(, "scenery": [{"kind": "tree", "size": 3}])", "levels/test.json: scenery[0].size"}}) {
        SCOPED_TRACE(c.fields);
        try {
            Parse(Level(c.fields));
            // Reached when the parse throws nothing, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "not refused";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            // Position 0 means the message must begin with the file's name, not just contain the
            // text somewhere.
            EXPECT_EQ(what.find(c.message), 0u) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace rr
