#pragma once

#include <functional>
#include <string>

#include "scenes/LevelFile.hpp"
#include "scenes/TrackLayout.hpp"

namespace rr {

class SceneObject;

// Turns a level's laid-out track into objects, for both games: the level's sky and its
// "Sun", "Track" (a collider and a visible solid per road slab, wedge, turn segment, rail,
// gate post and banner), "TrackThings" (hurdles, obstacles, props, slow-motion shots) and
// "TrackVolumes" (the finish line, the falling zone, and a classic level's pits and
// checkpoints), and the world round the track (see WorldBuilder). `make` makes each of those top objects: a scene's roots for a current level,
// the children of the placed level's root for a classic one.
class TrackBuilder {
public:
    using MakeObject = std::function<SceneObject&(const std::string& name)>;

    static void Build(const LevelFile& level, const TrackLayout& layout, const MakeObject& make);
    // Puts a spawn point at a place on the track, just above the road, facing along it.
    static void PlaceOnRoad(SceneObject& object, const TrackLayout::Pose& pose);
};

}  // namespace rr
