// The building blocks of the game's own models: lathed solids close and face out, and moves
// (mirrors included) keep them facing out.
#include "platform/render/MeshMaker.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace rr {
namespace {

// Every normal points away from the axis or along the cap it belongs to.
void ExpectNormalsOutwards(const Mesh& mesh, glm::vec3 centre) {
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        EXPECT_GT(glm::dot(mesh.normals[i], mesh.positions[i] - centre), 0.0f) << "vertex " << i;
}

TEST(MeshMakerTest, ALatheClosesItsSolidWithFacesLookingOut) {
    const Mesh cylinder = MeshMaker::Lathe({{0, 0}, {1, 0}, {1, 2}, {0, 2}}, 64, glm::vec4(1));
    EXPECT_EQ(cylinder.Problem(), "");
    EXPECT_NEAR(MeshMaker::SignedVolume(cylinder), glm::pi<float>() * 2.0f, 0.02f);
    ExpectNormalsOutwards(cylinder, {0, 1, 0});
    EXPECT_NEAR(cylinder.boundsMax.y, 2.0f, 1e-5f);
}

TEST(MeshMakerTest, MovesAndMirrorsKeepFacesLookingOut) {
    const Mesh box = MeshMaker::Box({0, 0, 0}, {1, 2, 3}, glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(MeshMaker::SignedVolume(box), 6.0f, 1e-4f);
    EXPECT_EQ(box.colors.front(), glm::vec4(1, 0, 0, 1));
    const Mesh mirrored = MeshMaker::Transformed(box, glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    EXPECT_NEAR(MeshMaker::SignedVolume(mirrored), 6.0f, 1e-4f);
    EXPECT_NEAR(mirrored.boundsMin.x, -1.0f, 1e-5f);
    ExpectNormalsOutwards(mirrored, {-0.5f, 1, 1.5f});
    const Mesh faceted = MeshMaker::Faceted(MeshMaker::Lathe({{0, 0}, {1, 0}, {0, 1}}, 8, glm::vec4(1)));
    EXPECT_GT(MeshMaker::SignedVolume(faceted), 0.0f);
    EXPECT_EQ(faceted.VertexCount(), faceted.indices.size());
}

}  // namespace
}  // namespace rr
