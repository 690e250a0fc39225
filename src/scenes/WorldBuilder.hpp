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

    // Whether this run's levels get the parts that are only ever drawn: the ground's tiles,
    // the scenery beside the road and the turns' smooth strips (on unless a run that is never
    // drawn, the level checker's or a headless demo's, turns them off; a new run starts with
    // them on). The objects that hold them ("Ground", "Scenery") are there either way.
    static void SetDrawnPartsBuilt(bool built);
    static bool DrawnPartsBuilt();
};

}  // namespace rr
