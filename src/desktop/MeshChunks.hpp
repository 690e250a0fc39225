#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace rr {

struct Mesh;

// A big mesh's triangles grouped by where they lie, so that the parts of it out of view can
// be left out of a draw: a ground tile or a mountain ring seen from inside shows a fraction
// of its triangles, and a software renderer shades every vertex it is given.
class MeshChunks {
public:
    // Meshes with fewer triangles are one chunk: splitting them would cost more draws than it saves.
    static constexpr size_t kLeastTriangles = 256;
    // Cells along each of the mesh's two longest sides.
    static constexpr int kCellsPerSide = 4;

    // Triangles [first, first + count) of the reordered indices (counted in indices), inside
    // the sphere at `center` of `radius` in the mesh's own frame.
    struct Chunk {
        glm::vec3 center{0.0f};
        float radius = 0.0f;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    // The mesh's indices with each chunk's triangles together, and the chunks in that order;
    // a small or flat-out-of-shape mesh gives its indices as they are and no chunks.
    static std::vector<Chunk> Split(const Mesh& mesh, std::vector<std::uint32_t>& indices);
};

}  // namespace rr
