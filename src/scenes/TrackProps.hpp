#pragma once

#include <glm/vec3.hpp>
#include <memory>

namespace rr {

struct Mesh;

// The track's furniture beyond the road, made by recipe, each in its own frame (forward -Z):
// - a hurdle's striped board, the upper part of its box, and the frame it stands on (two
//   legs and a foot rail), drawn apart so the board wears the stripes and the frame stays
//   plain metal;
// - a gate post as a round column on a square foot with a cap (finish and checkpoints);
// - the start gantry over the road ahead of the spawn: two pillars, a truss across at
//   kGantryHeight and a row of start lamps (its lamps apart, so they can glow).
// - the finish arch: a curved beam springing from the tops of the finish gate's posts over its
//   checkered banner, with a slim chord under it (drawn only; the gate's posts and banner
//   keep their colliders).
// Meshes are made once per size and shared.
class TrackProps {
public:
    static constexpr float kGantryHeight = 6.0f;
    static constexpr float kBoardShare = 0.55f;  // of a hurdle's height, from the top down

    static std::shared_ptr<const Mesh> HurdleBoard(glm::vec3 size);
    static std::shared_ptr<const Mesh> HurdleFrame(glm::vec3 size);
    static std::shared_ptr<const Mesh> GatePost(glm::vec3 size);
    // `span`: metres between the pillars' centres; the gantry's foot is at y = 0.
    static std::shared_ptr<const Mesh> Gantry(float span);
    static std::shared_ptr<const Mesh> GantryLamps(float span);
    static constexpr float kArchRise = 2.6f;  // m from the arch's feet to its crown
    // `span`: metres between the feet's centres, at y = 0 in the arch's frame.
    static std::shared_ptr<const Mesh> FinishArch(float span);
};

}  // namespace rr
