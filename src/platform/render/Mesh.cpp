/*
 * Builds indexed meshes and checks them. AddVertex grows the four per-vertex arrays in step and
 * widens the bounds, and the triangle calls add indices that refer to those vertices without
 * checking them. Code that writes positions directly must call UpdateBounds afterwards, and
 * Problem shows whether the arrays still agree.
 */
#include "platform/render/Mesh.hpp"

#include <glm/common.hpp>

namespace rr {

std::uint32_t Mesh::AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, glm::vec4 color) {
    // The first vertex sets the box outright. Widening the initial zero box instead would pull the
    // origin in, so a lone vertex at (5, 5, 5) would get a box from 0 to 5.
    boundsMin = positions.empty() ? position : glm::min(boundsMin, position);
    boundsMax = positions.empty() ? position : glm::max(boundsMax, position);
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    colors.push_back(color);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

void Mesh::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void Mesh::Append(const Mesh& other) {
    // Taken before any vertex is added: appended to a mesh of 4 vertices, the other mesh's index 2
    // becomes 6.
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (size_t i = 0; i < other.positions.size(); ++i)
        AddVertex(other.positions[i], other.normals[i], other.uvs[i], other.colors[i]);
    for (std::uint32_t index : other.indices) indices.push_back(base + index);
}

void Mesh::UpdateBounds() {
    boundsMin = boundsMax = positions.empty() ? glm::vec3(0.0f) : positions.front();
    for (const glm::vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

std::string Mesh::Problem() const {
    const size_t n = positions.size();
    const auto count = [n](size_t have, const char* what) {
        return have == n ? std::string() : std::to_string(have) + " " + what + " for " + std::to_string(n) + " positions";
    };
    // Returns the first mismatch found, so one message may hide others.
    for (const std::string& p : {count(normals.size(), "normals"), count(uvs.size(), "texture coordinates"),
                                 count(colors.size(), "colours")})
        if (!p.empty()) return p;
    if (indices.size() % 3 != 0) return std::to_string(indices.size()) + " indices do not make whole triangles";
    for (std::uint32_t index : indices)
        if (index >= n) return "index " + std::to_string(index) + " past " + std::to_string(n) + " vertices";
    return {};
}

}  // namespace rr
