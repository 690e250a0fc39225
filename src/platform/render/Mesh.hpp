#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace rr {

// An indexed triangle mesh in its own frame (metres): one position, normal, texture
// coordinate and colour per vertex, triangles wound counter-clockwise as seen from outside.
// Meshes are made once (by a builder, a recipe or a glTF file) and shared read-only by every
// renderer that shows them; the desktop face uploads each one once, by identity.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    // The box round every position, kept by AddVertex and UpdateBounds.
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, glm::vec4 color = glm::vec4(1.0f));
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Two triangles a-b-c and a-c-d.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // Appends `other`'s vertices and triangles.
    void Append(const Mesh& other);
    void UpdateBounds();
    // What is wrong with the mesh ("3 normals for 4 positions", "index 9 past 4 vertices"),
    // empty when it can be drawn.
    std::string Problem() const;
};

}  // namespace rr
