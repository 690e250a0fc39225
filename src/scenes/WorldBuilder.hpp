#pragma once

#include "scenes/TrackBuilder.hpp"

namespace rr {

// The world round a level's track, for both games: "Ground" (the terrain's tiles, only
// drawn), "Scenery" (the theme's or the file's scenery beside the road, only drawn) and
// "Horizon" (the mountain ring and the clouds, kept round the camera).
class WorldBuilder {
public:
    // How far out the mountain ring stands for a level's fog: where the fog has taken a
    // good part of what is seen, inside the camera's far clip.
    static float HorizonRadius(const LevelFile::Sky& sky);

    static void Build(const LevelFile& level, const TrackLayout& layout, const TrackBuilder::MakeObject& make);

    // Whether this run's levels get the ground's tiles (on unless a run that is never drawn,
    // the level checker's, turns them off; a new run starts with them on).
    static void SetGroundTilesBuilt(bool built);
    static bool GroundTilesBuilt();
};

}  // namespace rr
