// The drawn track: turns as smooth strips through the same road edges the colliders are laid
// on, meeting the pieces beside them without a step or a gap, with the road's texture
// running along the track.
#include "scenes/TrackMeshes.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "platform/assets/JsonReader.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/ConvexCollider.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Texture.hpp"
#include "scenes/TrackBuilder.hpp"

namespace rr {
namespace {

// A road, a banked climbing turn with rails, a road, the finish.
constexpr const char* kLevel = R"({"level": 1, "name": "T", "time": 60, "track": [
    {"piece": "road", "length": 20, "speed": 60, "rails": true},
    {"piece": "turn", "angle": 120, "radius": 30, "bank": 12, "rise": 5, "rails": true},
    {"piece": "road", "length": 20, "rise": -2, "rails": true},
    {"piece": "finish", "speed": 40}]})";

class TrackMeshesTest : public ::testing::Test {
protected:
    TrackMeshesTest() : json(nlohmann::json::parse(kLevel)) {
        JsonReader reader(json, "levels/test.json");
        level = LevelFile::FromJson(reader);
        layout = std::make_unique<TrackLayout>(level);
    }

    // The nearest strip vertex to `point` (the strip in its frame at `origin`).
    static float Gap(const Mesh& mesh, glm::vec3 origin, glm::vec3 point) {
        float best = 1e9f;
        for (const glm::vec3& p : mesh.positions) best = std::min(best, glm::distance(p + origin, point));
        return best;
    }

    nlohmann::json json;
    LevelFile level;
    std::unique_ptr<TrackLayout> layout;
};

TEST_F(TrackMeshesTest, TheTurnsStripPassesThroughEveryCornerItsCollidersStandOn) {
    const glm::vec3 origin = layout->PieceStarts()[1].position;
    const auto road = TrackMeshes::TurnRoad(*layout, 1, origin);
    ASSERT_EQ(road->Problem(), "");
    int corners = 0;
    for (const TrackLayout::Block& b : layout->Blocks()) {
        if (b.name != "Turn") continue;
        for (const glm::vec3& local : b.hull) {
            EXPECT_LT(Gap(*road, origin, b.center + b.rotation * local), 1e-3f) << "a collider corner off the strip";
            ++corners;
        }
    }
    EXPECT_GT(corners, 16);
}

// Where the turn begins and ends, its top edges are the straight neighbours' edges: no step
// up or down, no sliver between them.
TEST_F(TrackMeshesTest, TheTurnsStripMeetsThePiecesBesideIt) {
    const glm::vec3 origin = layout->PieceStarts()[1].position;
    const auto road = TrackMeshes::TurnRoad(*layout, 1, origin);
    const float half = level.track[1].width * 0.5f;
    for (float side : {-half, half}) {
        EXPECT_LT(Gap(*road, origin, layout->At(0, 20.0f, side).position), 1e-3f);
        EXPECT_LT(Gap(*road, origin, layout->At(2, 0.0f, side).position), 1e-3f);
    }
    for (float side : {-1.0f, 1.0f}) {
        const auto rail = TrackMeshes::TurnRail(*layout, 1, side, origin);
        const float outer = side * (half + TrackLayout::kRailWidth);
        EXPECT_LT(Gap(*rail, origin, layout->At(0, 20.0f, outer).position + glm::vec3(0, TrackLayout::kRailHeight, 0)), 1e-3f);
        EXPECT_LT(Gap(*rail, origin, layout->At(2, 0.0f, outer).position + glm::vec3(0, TrackLayout::kRailHeight, 0)), 1e-3f);
    }
}

TEST_F(TrackMeshesTest, StripsFaceOutwardsAndTheRoadsTopFacesUp) {
    const glm::vec3 origin = layout->PieceStarts()[1].position;
    for (const auto& mesh : {TrackMeshes::TurnRoad(*layout, 1, origin), TrackMeshes::TurnRail(*layout, 1, 1.0f, origin),
                             TrackMeshes::Slab({10, 1, 20}, 0.0f)}) {
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            const std::uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
            const glm::vec3 facing = glm::cross(mesh->positions[b] - mesh->positions[a], mesh->positions[c] - mesh->positions[a]);
            EXPECT_GT(glm::dot(facing, mesh->normals[a] + mesh->normals[b] + mesh->normals[c]), 0.0f) << mesh->name;
        }
    }
    const auto road = TrackMeshes::TurnRoad(*layout, 1, origin);
    int top = 0;
    for (size_t i = 0; i < road->VertexCount(); ++i)
        if (road->colors[i] == glm::vec4(1.0f)) {
            EXPECT_GT(road->normals[i].y, 0.9f);
            ++top;
        }
    EXPECT_GT(top, 0);
}

// v counts road tiles from the start of the track, so the markings run on across pieces.
TEST_F(TrackMeshesTest, TheRoadsTextureRunsOnFromPieceToPiece) {
    const auto slab = TrackMeshes::Slab({10, 1, 20}, 20.0f);
    float back = 1e9f, front = -1e9f;
    for (size_t i = 0; i < slab->VertexCount(); ++i) {
        if (slab->normals[i].y < 0.9f) continue;
        back = std::min(back, slab->uvs[i].y);
        front = std::max(front, slab->uvs[i].y);
        EXPECT_TRUE(slab->uvs[i].x == 0.0f || slab->uvs[i].x == 1.0f);
    }
    EXPECT_FLOAT_EQ(back, 20.0f / TrackMeshes::kRoadTile);
    EXPECT_FLOAT_EQ(front, 40.0f / TrackMeshes::kRoadTile);
    const auto turn = TrackMeshes::TurnRoad(*layout, 1, layout->PieceStarts()[1].position);
    float first = 1e9f;
    for (const glm::vec2& uv : turn->uvs) first = std::min(first, uv.y);
    EXPECT_FLOAT_EQ(first, layout->DistanceTo(1) / TrackMeshes::kRoadTile);
}

// The turn's segments still collide as before but are drawn by its strips; straight pieces
// wear the road's texture.
TEST_F(TrackMeshesTest, TheBuiltTrackDrawsTurnsAsStripsAndKeepsEveryCollider) {
    World world;
    Scene& scene = world.CreateScene("Level1");
    TrackBuilder::Build(level, *layout, [&](const std::string& name) -> SceneObject& { return scene.CreateObject(name); });
    std::map<std::string, int> drawn, colliding;
    std::string roadTexture;
    scene.ForEachObject([&](SceneObject& o) {
        if (const auto* r = o.GetComponent<MeshRenderer>()) {
            ++drawn[o.Name()];
            if (o.Name() == "Road" && r->texture) roadTexture = r->texture->Name();
        }
        if (o.GetComponent<BoxCollider>() || o.GetComponent<ConvexCollider>()) ++colliding[o.Name()];
    });
    int turnSegments = 0, straightRails = 0, rails = 0;
    for (const TrackLayout::Block& b : layout->Blocks()) {
        turnSegments += b.name == "Turn";
        rails += b.name == "Rail";
        straightRails += b.name == "Rail" && b.piece != 1;
    }
    EXPECT_EQ(colliding["Rail"], rails);
    EXPECT_EQ(colliding["Turn"], turnSegments);
    EXPECT_EQ(drawn["Turn"], 0);
    EXPECT_EQ(drawn["TurnRoad"], 1);
    EXPECT_EQ(drawn["TurnRail"], 2);
    EXPECT_EQ(drawn["Rail"], straightRails) << "only the straight pieces' rails are drawn as boxes";
    EXPECT_EQ(roadTexture, "road");
}

}  // namespace
}  // namespace rr
