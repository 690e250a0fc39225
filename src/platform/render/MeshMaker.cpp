/*
 * Makes simple meshes from outlines, boxes and corner points, and reworks existing ones by moving,
 * recolouring or flattening them. The builders give each flat or separately lit surface its own
 * vertices, because a vertex holds a single normal. Winding is kept in step with the normals, also
 * under mirroring, and SignedVolume can tell which way a closed mesh is wound.
 */
#include "platform/render/MeshMaker.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/matrix.hpp>

#include "platform/render/ShapeMeshes.hpp"

namespace rr {
namespace {

// The point and outward direction at `angle` round the axis, anticlockwise seen from above.
glm::vec3 Around(float angle, float radius, float y) { return {std::cos(angle) * radius, y, -std::sin(angle) * radius}; }

}  // namespace

Mesh MeshMaker::Lathe(const std::vector<glm::vec2>& profile, int segments, glm::vec4 color) {
    Mesh mesh;
    mesh.name = "lathe";
    for (size_t s = 0; s + 1 < profile.size(); ++s) {
        const glm::vec2 p0 = profile[s], p1 = profile[s + 1];
        // A profile climbing from (1, 0) to (1, 2) has run (0, 2), whose right-hand side (2, 0)
        // points away from the axis. Listing the points downwards turns the surface inside out.
        const glm::vec2 run = p1 - p0;
        // Repeated points have no direction to normalise. Skipping them also leaves texture v at
        // the profile index.
        if (glm::length(run) <= 0.0f) continue;
        // Outward in the (radius, height) plane: to the right of the way the profile runs.
        const glm::vec2 out = glm::normalize(glm::vec2(run.y, -run.x));
        // Each profile segment gets its own pair of rings, so the edge between two segments stays
        // sharp.
        const auto base = static_cast<std::uint32_t>(mesh.VertexCount());
        // The seam column is made twice, with u at 0 and at 1, so the texture doesn't run
        // backwards across the last strip: 8 segments take 9 columns, 18 vertices.
        for (int i = 0; i <= segments; ++i) {
            const float a = glm::two_pi<float>() * float(i) / float(segments);
            const glm::vec3 normal = Around(a, out.x, out.y);
            const float u = float(i) / float(segments);
            mesh.AddVertex(Around(a, p0.x, p0.y), normal, {u, float(s)}, color);
            mesh.AddVertex(Around(a, p1.x, p1.y), normal, {u, float(s + 1)}, color);
        }
        for (int i = 0; i < segments; ++i) {
            // Vertices alternate between p0 and p1, so a0 + 1 is the p1 end of this column and a0
            // + 2 starts the next. Where an end lies on the axis, its ring is a single point, and
            // the triangle with two corners there is left out.
            const std::uint32_t a0 = base + 2 * i, a1 = a0 + 2;
            // Counter-clockwise from outside when the profile climbs the outside.
            if (p0.x > 0.0f) mesh.AddTriangle(a0, a1, a1 + 1);
            if (p1.x > 0.0f) mesh.AddTriangle(a0, a1 + 1, a0 + 1);
        }
    }
    return mesh;
}

Mesh MeshMaker::Box(glm::vec3 min, glm::vec3 max, glm::vec4 color) {
    Mesh box = ShapeMeshes::Make(MeshShape::Box);
    glm::mat4 place(1.0f);
    // This relies on the shape box running from -0.5 to 0.5. For min 1 and max 4 the scale is 3
    // and the centre 2.5, giving 2.5 - 1.5 to 2.5 + 1.5.
    place[0][0] = max.x - min.x;
    place[1][1] = max.y - min.y;
    place[2][2] = max.z - min.z;
    place[3] = glm::vec4((min + max) * 0.5f, 1.0f);
    Transform(box, place);
    Paint(box, color);
    return box;
}

Mesh MeshMaker::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color, bool twoSided) {
    Mesh quad;
    quad.name = "quad";
    // The normal comes from a, b and c alone, so these must not lie on one line, and d should lie
    // in their plane.
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    const auto side = [&](glm::vec3 n, bool back) {
        const std::uint32_t i0 = quad.AddVertex(a, n, {0, 0}, color), i1 = quad.AddVertex(b, n, {1, 0}, color);
        const std::uint32_t i2 = quad.AddVertex(c, n, {1, 1}, color), i3 = quad.AddVertex(d, n, {0, 1}, color);
        if (back)
            quad.AddQuad(i0, i3, i2, i1);
        else
            quad.AddQuad(i0, i1, i2, i3);
    };
    side(normal, false);
    // The back needs its own four vertices for the opposite normal, and its corners run a-d-c-b so
    // that it faces the other way.
    if (twoSided) side(-normal, true);
    return quad;
}

void MeshMaker::Transform(Mesh& mesh, const glm::mat4& transform) {
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(transform));
    for (glm::vec3& p : mesh.positions) p = glm::vec3(transform * glm::vec4(p, 1.0f));
    for (glm::vec3& n : mesh.normals) {
        const glm::vec3 turned = normals * n;
        // A normal that the transform reduces to zero length keeps its old direction, as
        // normalising it would give NaN.
        n = glm::length(turned) > 0.0f ? glm::normalize(turned) : n;
    }
    // A mirroring transform reverses the winding; swapping two corners of each triangle turns the
    // faces outward again.
    if (glm::determinant(glm::mat3(transform)) < 0.0f)
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    mesh.UpdateBounds();
}

Mesh MeshMaker::Transformed(Mesh mesh, const glm::mat4& transform) {
    Transform(mesh, transform);
    return mesh;
}

// Gives each triangle three vertices of its own with the face's normal, so shared corners no
// longer shade smoothly. Triangles with almost no area are dropped, since their direction can't be
// trusted.
Mesh MeshMaker::Faceted(const Mesh& mesh) {
    Mesh out;
    out.name = mesh.name;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const glm::vec3 cross = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        if (glm::length(cross) <= 1e-9f) continue;
        const glm::vec3 normal = glm::normalize(cross);
        const std::uint32_t first = out.AddVertex(mesh.positions[a], normal, mesh.uvs[a], mesh.colors[a]);
        out.AddVertex(mesh.positions[b], normal, mesh.uvs[b], mesh.colors[b]);
        out.AddVertex(mesh.positions[c], normal, mesh.uvs[c], mesh.colors[c]);
        out.AddTriangle(first, first + 1, first + 2);
    }
    return out;
}

void MeshMaker::Paint(Mesh& mesh, glm::vec4 color) {
    for (glm::vec4& c : mesh.colors) c = color;
}

// Sums the signed tetrahedra between the origin and each triangle. The triangle (1,0,0), (0,1,0),
// (0,0,1) adds 1/6. For a closed mesh the total is its volume, positive when wound
// counter-clockwise from outside; for an open one it depends on where the origin lies.
float MeshMaker::SignedVolume(const Mesh& mesh) {
    float volume = 0.0f;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                        c = mesh.positions[mesh.indices[i + 2]];
        volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return volume;
}

}  // namespace rr
