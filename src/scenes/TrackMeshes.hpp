#pragma once

#include <memory>

#include "platform/render/Mesh.hpp"
#include "scenes/TrackLayout.hpp"

namespace rr {

// The drawn surfaces of the track, made to meet without steps or gaps: a road slab with its
// texture coordinates running along the track, and turns as one smooth strip through the
// same road edges the turn's collider segments are laid on (their corners lie on the strip,
// so what is drawn is what is driven on). On every road surface u runs across the road from
// its left edge (0) to its right (1) and v along the track, one unit per `tile` metres
// counted from the start of the track, so markings run on from piece to piece. The sides
// and underneath sample the plain middle of a lane, a little darker.
class TrackMeshes {
public:
    static constexpr float kRoadTile = 8.0f;  // metres of road one texture's length covers
    static constexpr float kRailTile = 2.0f;  // and of a rail's kerb stripes

    // A straight slab of `size` centred on its own origin (its top at +size.y/2, running
    // along -Z), whose back edge lies `distance` metres along the track.
    static std::shared_ptr<const Mesh> Slab(glm::vec3 size, float distance);
    // A turn piece's road, in a frame at `origin` (unturned).
    static std::shared_ptr<const Mesh> TurnRoad(const TrackLayout& layout, int piece, glm::vec3 origin);
    // A straight rail's guard rail: a striped kerb and beam with posts between them (the
    // turns' rails are drawn the same way), centred on its own origin, RailLength(size.z)
    // long: a whole number of post spacings, so that rails of about one length share one
    // mesh (drawn instanced) and are stretched the last few centimetres to their own.
    static std::shared_ptr<const Mesh> Rail(glm::vec3 size);
    static float RailLength(float length);
    // A turn piece's rail on one side (-1 left, 1 right), standing on the road's edge.
    static std::shared_ptr<const Mesh> TurnRail(const TrackLayout& layout, int piece, float side, glm::vec3 origin);
    // How many steps the strips take along a turn.
    static int TurnSteps(const TrackLayout& layout, int piece);
};

}  // namespace rr
