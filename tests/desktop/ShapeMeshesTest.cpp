#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "desktop/ShapeMeshes.hpp"

namespace rr {
namespace {

// Every solid is convex and centred, so each triangle, wound counter-clockwise as seen from
// outside, must face away from the centre and along its corners' normals: a triangle wound
// the other way is culled from the outside and lit as if turned away (a dark cap).
TEST(ShapeMeshesTest, EveryTriangleFacesOutwardsAlongItsNormals) {
    const struct {
        MeshShape shape;
        const char* name;
    } cases[] = {{MeshShape::Box, "box"}, {MeshShape::Wedge, "wedge"}, {MeshShape::Cylinder, "cylinder"},
                 {MeshShape::Sphere, "sphere"}, {MeshShape::Plane, "plane"}};
    for (const auto& c : cases) {
        const MeshData mesh = ShapeMeshes::Make(c.shape);
        ASSERT_FALSE(mesh.indices.empty()) << c.name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << c.name;
        int checked = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
            const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
            const MeshVertex& d = mesh.vertices.at(mesh.indices[i + 2]);
            const glm::vec3 facing = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(facing) < 1e-7f) continue;  // the sphere's poles
            ++checked;
            const glm::vec3 normals = a.normal + b.normal + d.normal;
            EXPECT_GT(glm::dot(facing, normals), 0.0f) << c.name << " triangle " << i / 3 << " is wound inwards";
            const glm::vec3 centre = (a.position + b.position + d.position) / 3.0f;
            // (The wedge's slope runs through the centre: zero there.)
            if (c.shape != MeshShape::Plane) {
                EXPECT_GE(glm::dot(facing, centre), -1e-6f) << c.name << " triangle " << i / 3 << " faces the centre";
            }
        }
        EXPECT_GT(checked, 0) << c.name;
    }
}

}  // namespace
}  // namespace rr
