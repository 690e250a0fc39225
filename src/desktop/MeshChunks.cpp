/*
 * Sorts a mesh's triangles by centroid into a grid of up to sixteen cells and rewrites the index
 * list so that each cell's triangles form one run with its own bounding sphere. The vertices stay
 * where they are and just the order of the triangles changes, so a run can be drawn by offset and
 * count.
 */
#include "desktop/MeshChunks.hpp"

#include <algorithm>
#include <array>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/render/Mesh.hpp"

namespace rr {

std::vector<MeshChunks::Chunk> MeshChunks::Split(const Mesh& mesh, std::vector<std::uint32_t>& indices) {
    indices = mesh.indices;
    const size_t triangles = indices.size() / 3;
    if (triangles < kLeastTriangles) return {};
    // The two longest sides of the mesh's box are the ones cut into cells.
    const glm::vec3 extent = mesh.boundsMax - mesh.boundsMin;
    std::array<int, 3> axes = {0, 1, 2};
    std::sort(axes.begin(), axes.end(), [&](int a, int b) { return extent[a] > extent[b]; });
    const int u = axes[0], v = axes[1];
    if (extent[u] <= 0.0f || extent[v] <= 0.0f) return {};
    const auto cellOf = [&](size_t t) {
        glm::vec3 centroid(0.0f);
        for (size_t k = 0; k < 3; ++k) centroid += mesh.positions[indices[t * 3 + k]];
        centroid /= 3.0f;
        const auto along = [&](int axis) {
            const float share = (centroid[axis] - mesh.boundsMin[axis]) / extent[axis];
            // A centroid on the far face has a share of 1, which gives cell 4; the clamp puts it
            // in cell 3.
            return std::clamp(int(share * kCellsPerSide), 0, kCellsPerSide - 1);
        };
        // Cell 2 along u and 3 along v make 2 * 4 + 3 = 11.
        return along(u) * kCellsPerSide + along(v);
    };
    std::vector<std::pair<int, size_t>> order(triangles);
    for (size_t t = 0; t < triangles; ++t) order[t] = {cellOf(t), t};
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<Chunk> chunks;
    glm::vec3 low(0.0f), high(0.0f);
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t t = order[i].second;
        if (i == 0 || order[i].first != order[i - 1].first) {
            chunks.push_back({glm::vec3(0.0f), 0.0f, std::uint32_t(i * 3), 0});
            // The box restarts at a corner of the new chunk, so nothing of the last one stretches
            // it.
            low = high = mesh.positions[mesh.indices[t * 3]];
        }
        for (size_t k = 0; k < 3; ++k) {
            // Read from the mesh, since the slots of `indices` are being overwritten in the new
            // order.
            const std::uint32_t index = mesh.indices[t * 3 + k];
            indices[i * 3 + k] = index;
            low = glm::min(low, mesh.positions[index]);
            high = glm::max(high, mesh.positions[index]);
        }
        Chunk& chunk = chunks.back();
        chunk.count += 3;
        chunk.center = (low + high) * 0.5f;
        chunk.radius = 0.5f * glm::length(high - low);
    }
    return chunks;
}

}  // namespace rr
