#pragma once

#include <vector>

#include "platform/sound/AudioClip.hpp"
#include "platform/sound/ClipRecipe.hpp"

namespace rr {

// Turns a recipe into samples: the same recipe always gives the same samples (noise is
// seeded), mono floats in [-1, 1] at the recipe's sample rate.
class ClipSynth {
public:
    // Throws std::invalid_argument for a recipe whose layers cannot be placed.
    static AudioClip Synthesize(const ClipRecipe& recipe);
    static std::vector<float> Render(const ClipRecipe& recipe);
};

}  // namespace rr
