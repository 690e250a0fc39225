#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "scenes/RoadFootprint.hpp"
#include "scenes/TrackLayout.hpp"

namespace rr {

// Where a level's scenery stands: for each of its scenery bands, things scattered beside
// every piece of road at random (seeded, so the same every time) between the band's near
// and far distance from the road's edge, on the ground. A spot whose footprint comes
// within kMargin of any part of the road (or of a gap's flight path) is not used.
class SceneryPlacer {
public:
    struct Item {
        std::string kind;
        glm::vec3 position{0.0f};  // its foot, on the ground
        float heading = 0.0f;      // degrees
        float scale = 1.0f;
        float radius = 1.0f;       // m round it on the ground
        unsigned seed = 0;
    };

    static constexpr float kMargin = 3.0f;
    // How many places a thing is tried at before it is left out.
    static constexpr int kTries = 4;

    using GroundHeight = std::function<float(glm::vec2)>;
    // `density` scales every band's (the quality setting's scenery density, 1 by default).
    static std::vector<Item> Place(const TrackLayout& layout, const RoadFootprint& road, const GroundHeight& ground,
                                   float density = 1.0f);
};

}  // namespace rr
