#pragma once

#include <memory>

#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace rr {

// The unit solids a MeshRenderer names, each fitting the box from -0.5 to 0.5 on every axis
// (the renderer's size and the object's scale stretch them), in white:
// - box: the whole cube;
// - wedge: a ramp whose top face rises from the bottom of the back edge (+Z) to the top of
//   the front edge (-Z), the way the track's ramp colliders are built;
// - cylinder: round across X and Z, its axis along Y;
// - sphere: round on every axis;
// - plane: the square at y = 0 facing up (+Y), seen from above only.
// Texture coordinates run from 0 to 1 over each face. On the faces that run along the solid
// (top, bottom and sides of a box or a wedge, the wedge's slope) v grows towards the front
// (-Z), so that a texture's v runs along a slab, a rail or a ramp; u runs across (on top) or
// up (on the sides). The ends (±Z) have u across and v up. Round solids wrap u once round the
// axis, v from the bottom up.
class ShapeMeshes {
public:
    static Mesh Make(MeshShape shape);
    // The unit sphere with `slices` segments round and half as many from pole to pole.
    static Mesh MakeSphere(int slices);
    // The shared mesh of each solid, made once.
    static std::shared_ptr<const Mesh> Get(MeshShape shape);
    static constexpr int kRoundSegments = 28;
};

}  // namespace rr
