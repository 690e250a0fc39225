#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/ShapeMeshes.hpp"

namespace rr {
namespace {

const struct {
    MeshShape shape;
    const char* name;
} kShapes[] = {{MeshShape::Box, "box"}, {MeshShape::Wedge, "wedge"}, {MeshShape::Cylinder, "cylinder"},
               {MeshShape::Sphere, "sphere"}, {MeshShape::Plane, "plane"}};

// Every solid is convex and centred, so each triangle, wound counter-clockwise as seen from
// outside, must face away from the centre and along its corners' normals: a triangle wound
// the other way is culled from the outside and lit as if turned away (a dark cap).
TEST(ShapeMeshesTest, EveryTriangleFacesOutwardsAlongItsNormals) {
    for (const auto& c : kShapes) {
        const Mesh mesh = ShapeMeshes::Make(c.shape);
        ASSERT_EQ(mesh.Problem(), "") << c.name;
        ASSERT_FALSE(mesh.indices.empty()) << c.name;
        int checked = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], d = mesh.indices[i + 2];
            const glm::vec3 facing =
                glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[d] - mesh.positions[a]);
            if (glm::length(facing) < 1e-7f) continue;  // the sphere's poles
            ++checked;
            const glm::vec3 normals = mesh.normals[a] + mesh.normals[b] + mesh.normals[d];
            EXPECT_GT(glm::dot(facing, normals), 0.0f) << c.name << " triangle " << i / 3 << " is wound inwards";
            const glm::vec3 centre = (mesh.positions[a] + mesh.positions[b] + mesh.positions[d]) / 3.0f;
            // (The wedge's slope runs through the centre: zero there.)
            if (c.shape != MeshShape::Plane) {
                EXPECT_GE(glm::dot(facing, centre), -1e-6f) << c.name << " triangle " << i / 3 << " faces the centre";
            }
        }
        EXPECT_GT(checked, 0) << c.name;
    }
}

// A texture's uvScale stretches 0..1 over each face: coordinates outside it would shift the
// pattern, and a face whose coordinates do not change would smear one texel over it.
TEST(ShapeMeshesTest, TextureCoordinatesSpanZeroToOneOnEveryFace) {
    for (const auto& c : kShapes) {
        const Mesh mesh = ShapeMeshes::Make(c.shape);
        glm::vec2 low(1.0f), high(0.0f);
        for (const glm::vec2& uv : mesh.uvs) {
            EXPECT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f) << c.name;
            low = glm::min(low, uv);
            high = glm::max(high, uv);
        }
        EXPECT_EQ(low, glm::vec2(0.0f)) << c.name;
        EXPECT_EQ(high, glm::vec2(1.0f)) << c.name;
        EXPECT_EQ(mesh.boundsMin, glm::vec3(-0.5f, c.shape == MeshShape::Plane ? 0.0f : -0.5f, -0.5f)) << c.name;
    }
}

// On a box's top and long sides v runs towards the front (-Z): a rail's kerb stripes and a
// slab's markings run along it.
TEST(ShapeMeshesTest, OnABoxsTopAndSidesVRunsTowardsTheFront) {
    const Mesh box = ShapeMeshes::Make(MeshShape::Box);
    int along = 0;
    for (size_t i = 0; i < box.VertexCount(); ++i) {
        if (std::abs(box.normals[i].z) > 0.5f) continue;  // the ends
        EXPECT_FLOAT_EQ(box.uvs[i].y, 0.5f - box.positions[i].z);
        ++along;
    }
    EXPECT_EQ(along, 16);
}

TEST(ShapeMeshesTest, TheSharedSolidsAreMadeOnce) {
    EXPECT_EQ(ShapeMeshes::Get(MeshShape::Wedge), ShapeMeshes::Get(MeshShape::Wedge));
    EXPECT_EQ(ShapeMeshes::Get(MeshShape::Wedge)->name, "wedge");
}

TEST(MeshTest, AMeshThatDoesNotHangTogetherSaysWhy) {
    Mesh mesh;
    const auto a = mesh.AddVertex({0, 0, 0}, {0, 1, 0}, {0, 0});
    const auto b = mesh.AddVertex({1, 0, 0}, {0, 1, 0}, {1, 0});
    const auto c = mesh.AddVertex({0, 0, -1}, {0, 1, 0}, {0, 1});
    mesh.AddTriangle(a, b, c);
    EXPECT_EQ(mesh.Problem(), "");
    EXPECT_EQ(mesh.boundsMax, glm::vec3(1, 0, 0));
    EXPECT_EQ(mesh.boundsMin, glm::vec3(0, 0, -1));
    Mesh holey = mesh;
    holey.indices.push_back(7);
    EXPECT_EQ(holey.Problem(), "4 indices do not make whole triangles");
    holey.indices.insert(holey.indices.end(), {0, 1});
    EXPECT_EQ(holey.Problem(), "index 7 past 3 vertices");
    Mesh short_ = mesh;
    short_.normals.pop_back();
    EXPECT_EQ(short_.Problem(), "2 normals for 3 positions");
}

}  // namespace
}  // namespace rr
