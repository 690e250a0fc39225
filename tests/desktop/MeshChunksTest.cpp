// A big mesh is cut into chunks by where its triangles lie: every triangle is kept once, each
// chunk's sphere holds its triangles, and small meshes stay whole.
#include "desktop/MeshChunks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <vector>

#include "platform/render/Mesh.hpp"
#include "platform/render/ShapeMeshes.hpp"

namespace rr {
namespace {

// A flat grid of `cells` x `cells` squares of 10 m, two triangles each, shared corners.
Mesh Grid(int cells) {
    Mesh mesh;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) mesh.AddVertex({x * 10.0f, 0.0f, z * 10.0f}, {0, 1, 0}, {0, 0});
    const auto at = [&](int x, int z) { return std::uint32_t(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) mesh.AddQuad(at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x + 1, z));
    mesh.UpdateBounds();
    return mesh;
}

using Triangle = std::array<std::uint32_t, 3>;

std::vector<Triangle> Triangles(const std::vector<std::uint32_t>& indices) {
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) out.push_back({indices[i], indices[i + 1], indices[i + 2]});
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MeshChunksTest, EveryTriangleIsKeptOnceInAChunkWhoseSphereHoldsIt) {
    const Mesh mesh = Grid(16);
    std::vector<std::uint32_t> indices;
    const std::vector<MeshChunks::Chunk> chunks = MeshChunks::Split(mesh, indices);
    ASSERT_EQ(chunks.size(), size_t(MeshChunks::kCellsPerSide * MeshChunks::kCellsPerSide));
    EXPECT_EQ(Triangles(indices), Triangles(mesh.indices));  // winding and corners as they were
    std::uint32_t next = 0;
    for (const MeshChunks::Chunk& chunk : chunks) {
        EXPECT_EQ(chunk.first, next);  // the chunks follow one another and cover all
        next += chunk.count;
        // A quarter of the grid's side each way: far smaller than the whole.
        EXPECT_LT(chunk.radius, 0.3f * glm::length(mesh.boundsMax - mesh.boundsMin));
        for (std::uint32_t i = chunk.first; i < chunk.first + chunk.count; ++i)
            EXPECT_LE(glm::distance(mesh.positions[indices[i]], chunk.center), chunk.radius + 1e-3f);
    }
    EXPECT_EQ(next, indices.size());
}

TEST(MeshChunksTest, SmallAndFlatMeshesAreDrawnWhole) {
    struct Case {
        const char* what;
        Mesh mesh;
    };
    Mesh line;  // many triangles, all on one spot: nothing to cut along
    for (int i = 0; i < int(MeshChunks::kLeastTriangles); ++i) {
        const auto a = line.AddVertex({0, 0, 0}, {0, 1, 0}, {0, 0});
        line.AddTriangle(a, a, a);
    }
    line.UpdateBounds();
    const std::vector<Case> cases = {{"a box", ShapeMeshes::Make(MeshShape::Box)}, {"a small grid", Grid(4)},
                                     {"a mesh without extent", line}};
    for (const Case& c : cases) {
        std::vector<std::uint32_t> indices;
        EXPECT_TRUE(MeshChunks::Split(c.mesh, indices).empty()) << c.what;
        EXPECT_EQ(indices, c.mesh.indices) << c.what;
    }
}

}  // namespace
}  // namespace rr
