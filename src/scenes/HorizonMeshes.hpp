#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "scenes/LevelTheme.hpp"

namespace rr {

struct Mesh;

// What stands at a level's horizon, made once per level: a ring of low-poly mountain ridges
// round the viewer, their colours already part of the way to the fog's, and the soft lumps
// of a cloud. Both are drawn round the camera (see Horizon), so the ring is in its own frame:
// centred on the viewer, its foot `depth` m below the valley floor.
class HorizonMeshes {
public:
    static constexpr int kRidgeSegments = 48;

    // A ring `radius` m out, rising to the theme's mountains.
    static std::shared_ptr<const Mesh> Mountains(const LevelTheme& theme, glm::vec3 fog, float radius, float depth,
                                                 unsigned seed);
    // A cloud: a few flattened lumps side by side, about 1 m across in all (stretched when placed),
    // each lump `segments` round (at least 4).
    static std::shared_ptr<const Mesh> Cloud(unsigned seed, int segments = kCloudSegments);
    static constexpr int kCloudSegments = 16;
};

}  // namespace rr
