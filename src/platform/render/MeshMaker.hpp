#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/Mesh.hpp"

namespace rr {

// Building blocks for the game's own models, made by recipe: solids turned on a lathe,
// boxes, and the moves that put parts together into one mesh. Colours go into the vertex
// colours, so one mesh carries a whole model (tyre and rim, trunk and leaves) and the
// renderer draws it in one call.
class MeshMaker {
public:
    // A solid of revolution about +Y: `profile` gives (radius, height) points, traced so that
    // the outside lies to the right of the way it runs (up the outside, inwards across the
    // top). Each segment of the profile is its own band with its own normal; round the axis
    // the normals are smooth. A profile that starts or ends on the axis closes there.
    static Mesh Lathe(const std::vector<glm::vec2>& profile, int segments, glm::vec4 color);
    // The box between two corners.
    static Mesh Box(glm::vec3 min, glm::vec3 max, glm::vec4 color);
    // A flat quad a-b-c-d, seen from the side its corners run counter-clockwise (both sides
    // when `twoSided`).
    static Mesh Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color, bool twoSided = false);

    // Moves, turns and scales `mesh` (normals follow; a mirroring transform turns the winding
    // back so that faces still look out).
    static void Transform(Mesh& mesh, const glm::mat4& transform);
    static Mesh Transformed(Mesh mesh, const glm::mat4& transform);
    // Every triangle on its own three vertices with the face's normal: the low-poly look, and
    // a mesh whose vertices may then be moved without tearing when moved by their position.
    static Mesh Faceted(const Mesh& mesh);
    // Sets every vertex colour.
    static void Paint(Mesh& mesh, glm::vec4 color);
    // The volume the mesh encloses, positive when its faces look outwards (for a closed mesh).
    static float SignedVolume(const Mesh& mesh);
};

}  // namespace rr
