#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/MeshRenderer.hpp"

namespace rr {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

// The unit solids a MeshRenderer names, each fitting the box from -0.5 to 0.5 on every axis
// (the renderer's size and the object's scale stretch them):
// - box: the whole cube;
// - wedge: a ramp whose top face rises from the bottom of the back edge (+Z) to the top of
//   the front edge (-Z), the way the track's ramp colliders are built;
// - cylinder: round across X and Z, its axis along Y;
// - sphere: round on every axis;
// - plane: the square at y = 0 facing up (+Y), seen from above only.
class ShapeMeshes {
public:
    static MeshData Make(MeshShape shape);
    static constexpr int kRoundSegments = 28;
};

}  // namespace rr
