// The scenery a level stands along its track: each kind made by recipe, standing on the
// ground at its size, solid where it is closed, and shared between placements.
#include "scenes/SceneryModels.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/render/Mesh.hpp"
#include "platform/render/MeshMaker.hpp"

namespace rr {
namespace {

struct KindCase {
    const char* kind;
    float minHeight, maxHeight;
    bool closed;
};

TEST(SceneryModelsTest, EveryKindStandsOnTheGroundAtItsSize) {
    const KindCase cases[] = {{"pine", 6.0f, 9.0f, true}, {"tree", 5.0f, 7.5f, true}, {"rock", 0.6f, 3.0f, true},
                              {"stand", 6.0f, 12.0f, false}, {"flag", 4.9f, 5.2f, false}};
    for (const KindCase& c : cases)
        for (std::uint32_t seed = 0; seed < SceneryModels::kVariants; ++seed) {
            SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(seed));
            const SceneryModels::Piece piece = SceneryModels::Make(c.kind, seed);
            ASSERT_NE(piece.mesh, nullptr);
            const Mesh& mesh = *piece.mesh;
            EXPECT_EQ(mesh.Problem(), "");
            EXPECT_GT(mesh.TriangleCount(), 20u);
            EXPECT_NEAR(mesh.boundsMin.y, 0.0f, c.kind == std::string("rock") ? 0.6f : 0.01f) << "floats or sinks";
            EXPECT_GE(mesh.boundsMax.y, c.minHeight);
            EXPECT_LE(mesh.boundsMax.y, c.maxHeight);
            // Faces look out: a closed solid turned inside out would be drawn from within.
            if (c.closed) EXPECT_GT(MeshMaker::SignedVolume(mesh), 0.0f);
        }
}

TEST(SceneryModelsTest, SeedsPickAFewSharedVariants) {
    const auto first = SceneryModels::Make("pine", 1);
    EXPECT_EQ(first.mesh, SceneryModels::Make("pine", 1).mesh);
    EXPECT_EQ(first.mesh, SceneryModels::Make("pine", 1 + SceneryModels::kVariants).mesh);
    EXPECT_NE(first.mesh, SceneryModels::Make("pine", 2).mesh);
    EXPECT_NE(first.mesh->boundsMax.y, SceneryModels::Make("pine", 2).mesh->boundsMax.y) << "variants look alike";
    EXPECT_NE(SceneryModels::Make("rock", 0).texture, nullptr);
}

TEST(SceneryModelsTest, AnUnknownKindIsNamed) {
    try {
        SceneryModels::Make("palm", 0);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"palm\""), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace rr
