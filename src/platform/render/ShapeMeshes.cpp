/*
 * Builds the unit solids and keeps one shared mesh of each. Make picks a shape function, which
 * fills a Builder with faces or single vertices and takes the finished mesh out of it. Flat faces
 * have their winding settled from their normal, while the round solids order their triangles
 * themselves. Get makes all the solids at its first call and afterwards only hands out pointers.
 */
#include "platform/render/ShapeMeshes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <initializer_list>

namespace rr {
namespace {

constexpr float h = 0.5f;

// Texture coordinates of a point on a face, by which way the face looks.
glm::vec2 AlongTop(glm::vec3 p) { return {p.x + h, h - p.z}; }
// The front edge, z = -0.5, gets v = 1 and the back edge v = 0.
glm::vec2 AlongSide(glm::vec3 p) { return {p.y + h, h - p.z}; }
glm::vec2 End(glm::vec3 p) { return {p.x + h, p.y + h}; }

class Builder {
public:
    // A flat face; its corners are reordered if needed so that it faces along `normal`.
    void Face(std::initializer_list<glm::vec3> corners, glm::vec3 normal, glm::vec2 (*uv)(glm::vec3)) {
        const auto base = static_cast<std::uint32_t>(mesh_.VertexCount());
        for (const glm::vec3& c : corners) mesh_.AddVertex(c, normal, uv(c));
        const std::vector<glm::vec3> p(corners);
        // The first three corners decide the winding, so they must not lie on one line. For the
        // plane their edges are (0, 0, 1) and (1, 0, 1), whose cross product (0, 1, 0) agrees with
        // the normal: no flip.
        const bool flip = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normal) < 0.0f;
        // A fan from the first corner: four corners give triangles 0-1-2 and 0-2-3. This needs a
        // convex face.
        for (std::uint32_t i = 1; i + 1 < p.size(); ++i) Triangle(base, base + i, base + i + 1, flip);
    }

    std::uint32_t Vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) { return mesh_.AddVertex(position, normal, uv); }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, bool flip = false) {
        mesh_.AddTriangle(a, flip ? c : b, flip ? b : c);
    }

    // Moves the mesh out, so it comes last in a Builder's use.
    Mesh Take(const char* name) {
        mesh_.name = name;
        return std::move(mesh_);
    }

private:
    Mesh mesh_;
};

Mesh Box() {
    Builder b;
    b.Face({{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {1, 0, 0}, AlongSide);
    b.Face({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}}, {-1, 0, 0}, AlongSide);
    b.Face({{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, {0, 1, 0}, AlongTop);
    b.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0}, AlongTop);
    b.Face({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1}, End);
    b.Face({{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, {0, 0, -1}, End);
    return b.Take("box");
}

Mesh Wedge() {
    Builder b;
    b.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0}, AlongTop);
    b.Face({{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, {0, 0, -1}, End);
    // Rises one unit over one unit of length: up and towards the back.
    b.Face({{-h, -h, h}, {h, -h, h}, {h, h, -h}, {-h, h, -h}}, glm::normalize(glm::vec3(0, 1, 1)), AlongTop);
    b.Face({{h, -h, h}, {h, -h, -h}, {h, h, -h}}, {1, 0, 0}, AlongSide);
    b.Face({{-h, -h, h}, {-h, h, -h}, {-h, -h, -h}}, {-1, 0, 0}, AlongSide);
    return b.Take("wedge");
}

// The minus on the sine makes a quarter turn from +X end at -Z. The triangle orders of the
// cylinder and the sphere rely on this direction.
glm::vec3 Around(float angle, float y, float radius = h) {
    return {std::cos(angle) * radius, y, -std::sin(angle) * radius};
}

Mesh Cylinder() {
    Builder b;
    const int n = ShapeMeshes::kRoundSegments;
    for (int i = 0; i < n; ++i) {
        const float a0 = glm::two_pi<float>() * i / n, a1 = glm::two_pi<float>() * (i + 1) / n;
        // The last segment ends at u = 1 instead of going back to 0; otherwise the whole texture
        // would be squeezed backwards into it.
        const float u0 = float(i) / n, u1 = float(i + 1) / n;
        // Neighbouring segments work out the same radial normal at their common edge, so the side
        // shades smoothly although they share no vertices.
        const glm::vec3 n0 = glm::normalize(Around(a0, 0)), n1 = glm::normalize(Around(a1, 0));
        const auto p0 = b.Vertex(Around(a0, -h), n0, {u0, 0}), p1 = b.Vertex(Around(a1, -h), n1, {u1, 0});
        const auto p2 = b.Vertex(Around(a1, h), n1, {u1, 1}), p3 = b.Vertex(Around(a0, h), n0, {u0, 1});
        // Counter-clockwise from outside: the angle runs anticlockwise seen from above.
        b.Triangle(p0, p1, p2);
        b.Triangle(p0, p2, p3);
        // The caps face out too: the top seen from above, the bottom from below.
        const auto cap = [&](float y, glm::vec3 normal, bool flip) {
            const auto centre = b.Vertex({0, y, 0}, normal, AlongTop({0, y, 0}));
            const glm::vec3 e0 = Around(a0, y), e1 = Around(a1, y);
            b.Triangle(centre, b.Vertex(e0, normal, AlongTop(e0)), b.Vertex(e1, normal, AlongTop(e1)), flip);
        };
        cap(h, {0, 1, 0}, false);
        // Centre, e0, e1 runs counter-clockwise seen from above, so the bottom cap needs the flip
        // to face down.
        cap(-h, {0, -1, 0}, true);
    }
    return b.Take("cylinder");
}

Mesh Sphere(int slices) {
    Builder b;
    // Whole-number division: 28 slices give 14 stacks, 5 give 2.
    const int stacks = slices / 2;
    for (int s = 0; s <= stacks; ++s) {
        const float polar = glm::pi<float>() * s / stacks;
        // One vertex more than there are slices: the last lies where the first does but carries u
        // = 1, which closes the texture's seam. With 28 slices a row has 29 vertices.
        for (int i = 0; i <= slices; ++i) {
            // 2h is 1, so the ring's radius is sin(polar) and, with cos(polar) as height, dir has
            // length 1; scaling by h then gives the sphere's radius of 0.5.
            const glm::vec3 dir = Around(glm::two_pi<float>() * i / slices, 0, std::sin(polar) * 2.0f * h) +
                                  glm::vec3(0, std::cos(polar), 0);
            b.Vertex(dir * h, glm::normalize(dir), {float(i) / slices, 1.0f - float(s) / stacks});
        }
    }
    for (int s = 0; s < stacks; ++s)
        for (int i = 0; i < slices; ++i) {
            // c lies straight below a, one row on: with 28 slices, s = 1 and i = 2 give a = 31 and
            // c = 60. In the rows touching a pole, one of the two triangles shrinks to practically
            // no area, since a pole's vertices coincide.
            const auto a = std::uint32_t(s * (slices + 1) + i), c = a + slices + 1;
            // Rows run from the top down, the angle anticlockwise seen from above.
            b.Triangle(a, c + 1, a + 1);
            b.Triangle(a, c, c + 1);
        }
    return b.Take("sphere");
}

Mesh Plane() {
    Builder b;
    b.Face({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, {0, 1, 0}, AlongTop);
    return b.Take("plane");
}

}  // namespace

// At least 4 slices, for 2 stacks: with one stack there would be only the two poles, and with none
// the sphere would divide by zero.
Mesh ShapeMeshes::MakeSphere(int slices) { return Sphere(std::max(slices, 4)); }

Mesh ShapeMeshes::Make(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box: return Box();
        case MeshShape::Wedge: return Wedge();
        case MeshShape::Cylinder: return Cylinder();
        case MeshShape::Sphere: return Sphere(kRoundSegments);
        case MeshShape::Plane: return Plane();
    }
    // Reached only by a value outside the enum.
    return Box();
}

std::shared_ptr<const Mesh> ShapeMeshes::Get(MeshShape shape) {
    // The index is cast straight to MeshShape, so the enum must count up from 0 without gaps, and
    // a sixth shape needs a longer array, or `at` throws for it. The static is initialised once
    // even when several threads call first.
    static const std::array<std::shared_ptr<const Mesh>, 5> shared = [] {
        std::array<std::shared_ptr<const Mesh>, 5> made;
        for (size_t i = 0; i < made.size(); ++i) made[i] = std::make_shared<const Mesh>(Make(static_cast<MeshShape>(i)));
        return made;
    }();
    return shared.at(static_cast<size_t>(shape));
}

}  // namespace rr
