/*
 * Generates the vertices and triangle indices of the unit solids in code. Make picks a shape
 * function, which fills a local Builder and moves the finished mesh out with Take. Flat shapes go
 * through Face, which sorts out the winding itself; round ones add vertices and triangles directly
 * and must give the right order themselves. Vertices are repeated wherever two faces need
 * different normals, which keeps edges sharp.
 */
#include "desktop/ShapeMeshes.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <initializer_list>

namespace rr {
namespace {

class Builder {
public:
    // A flat face; its corners are reordered if needed so that it faces along `normal`.
    void Face(std::initializer_list<glm::vec3> corners, glm::vec3 normal) {
        // Indices are 16-bit, so one mesh can address at most 65536 vertices; the largest here,
        // the sphere, has 15 rows of 29, or 435.
        const auto base = static_cast<std::uint16_t>(mesh_.vertices.size());
        for (const glm::vec3& c : corners) mesh_.vertices.push_back({c, normal});
        const std::vector<glm::vec3> p(corners);
        // The first three corners alone decide the winding, so they must not lie on one line.
        const bool flip = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normal) < 0.0f;
        // A fan from the first corner: four corners give (0, 1, 2) and (0, 2, 3). This needs the
        // corners in order round a convex, flat outline.
        for (size_t i = 1; i + 1 < p.size(); ++i) Triangle(base, std::uint16_t(base + i), std::uint16_t(base + i + 1), flip);
    }

    std::uint16_t Vertex(glm::vec3 position, glm::vec3 normal) {
        mesh_.vertices.push_back({position, normal});
        return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
    }

    // Flipping swaps the last two indices, which reverses the winding but leaves the normals
    // alone.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, bool flip = false) {
        mesh_.indices.insert(mesh_.indices.end(), {a, flip ? c : b, flip ? b : c});
    }

    MeshData Take() { return std::move(mesh_); }

private:
    MeshData mesh_;
};

constexpr float h = 0.5f;

MeshData Box() {
    Builder b;
    b.Face({{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {1, 0, 0});
    b.Face({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}}, {-1, 0, 0});
    b.Face({{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, {0, 1, 0});
    b.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
    b.Face({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1});
    b.Face({{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, {0, 0, -1});
    return b.Take();
}

MeshData Wedge() {
    Builder b;
    b.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
    b.Face({{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, {0, 0, -1});
    // Rises one unit over one unit of length: up and towards the back.
    b.Face({{-h, -h, h}, {h, -h, h}, {h, h, -h}, {-h, h, -h}}, glm::normalize(glm::vec3(0, 1, 1)));
    b.Face({{h, -h, h}, {h, -h, -h}, {h, h, -h}}, {1, 0, 0});
    b.Face({{-h, -h, h}, {-h, h, -h}, {-h, -h, -h}}, {-1, 0, 0});
    return b.Take();
}

glm::vec3 Around(float angle, float y, float radius = h) {
    // Z is negated so that growing angles run anticlockwise from above: a quarter turn lands on
    // -Z.
    return {std::cos(angle) * radius, y, -std::sin(angle) * radius};
}

MeshData Cylinder() {
    Builder b;
    const int n = ShapeMeshes::kRoundSegments;
    for (int i = 0; i < n; ++i) {
        const float a0 = glm::two_pi<float>() * i / n, a1 = glm::two_pi<float>() * (i + 1) / n;
        const glm::vec3 n0 = glm::normalize(Around(a0, 0)), n1 = glm::normalize(Around(a1, 0));
        const auto p0 = b.Vertex(Around(a0, -h), n0), p1 = b.Vertex(Around(a1, -h), n1);
        const auto p2 = b.Vertex(Around(a1, h), n1), p3 = b.Vertex(Around(a0, h), n0);
        // Counter-clockwise from outside: the angle runs anticlockwise seen from above.
        b.Triangle(p0, p1, p2);
        b.Triangle(p0, p2, p3);
        // The caps face out too: the top seen from above, the bottom from below.
        const auto top = b.Vertex({0, h, 0}, {0, 1, 0});
        b.Triangle(top, b.Vertex(Around(a0, h), {0, 1, 0}), b.Vertex(Around(a1, h), {0, 1, 0}));
        const auto bottom = b.Vertex({0, -h, 0}, {0, -1, 0});
        // Seen from below the same angle runs clockwise, so this cap alone needs the flip.
        b.Triangle(bottom, b.Vertex(Around(a0, -h), {0, -1, 0}), b.Vertex(Around(a1, -h), {0, -1, 0}), true);
    }
    return b.Take();
}

MeshData Sphere() {
    Builder b;
    const int slices = ShapeMeshes::kRoundSegments, stacks = ShapeMeshes::kRoundSegments / 2;
    for (int s = 0; s <= stacks; ++s) {
        const float polar = glm::pi<float>() * s / stacks;
        // One column more than there are slices: the last repeats the first position, so i + 1
        // below stays within its own row.
        for (int i = 0; i <= slices; ++i) {
            // The ring radius is sin(polar) times 2h, which is 1, making dir a unit vector;
            // multiplying by h then gives radius 0.5.
            const glm::vec3 dir = Around(glm::two_pi<float>() * i / slices, 0, std::sin(polar) * 2.0f * h) +
                                  glm::vec3(0, std::cos(polar), 0);
            b.Vertex(dir * h, glm::normalize(dir));
        }
    }
    for (int s = 0; s < stacks; ++s)
        for (int i = 0; i < slices; ++i) {
            // Vertex c lies directly below a, one row of slices + 1 further on.
            const auto a = std::uint16_t(s * (slices + 1) + i), c = std::uint16_t(a + slices + 1);
            // Rows run from the top down, the angle anticlockwise seen from above.
            b.Triangle(a, std::uint16_t(c + 1), std::uint16_t(a + 1), false);
            b.Triangle(a, c, std::uint16_t(c + 1), false);
        }
    return b.Take();
}

MeshData Plane() {
    Builder b;
    b.Face({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, {0, 1, 0});
    return b.Take();
}

}  // namespace

MeshData ShapeMeshes::Make(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box: return Box();
        case MeshShape::Wedge: return Wedge();
        case MeshShape::Cylinder: return Cylinder();
        case MeshShape::Sphere: return Sphere();
        case MeshShape::Plane: return Plane();
    }
    // Reached only by a value outside the listed shapes, which gets a box.
    return Box();
}

}  // namespace rr
