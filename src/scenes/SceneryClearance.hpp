#pragma once

#include <string>
#include <vector>

#include "scenes/LevelFile.hpp"

namespace rr {

// Whether a level's scenery keeps off its road: every prop of the file (with the whole
// sweep of a moving one) and every thing its scenery bands place must stand clear of every
// road slab, ramp, turn, rail and gap by a margin. Props do not collide unless solid, but a
// player should never have to wonder whether a thing on the road is in the way.
class SceneryClearance {
public:
    static constexpr float kPropMargin = 1.0f;

    // One line for each thing that stands on the road or too near it, e.g.
    // "prop 2 (piece 4) stands on the road near (3, 0, -120)"; none when all keep clear.
    static std::vector<std::string> Problems(const LevelFile& level);
};

}  // namespace rr
