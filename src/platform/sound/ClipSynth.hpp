#pragma once

#include <vector>

#include "platform/sound/AudioClip.hpp"
#include "platform/sound/ClipPcm.hpp"
#include "platform/sound/ClipRecipe.hpp"

namespace rr {

// Turns a recipe into samples: the same recipe always gives the same samples (noise is
// seeded), mono floats in [-1, 1] at the recipe's sample rate. Saw and square waves are
// band-limited (polyBLEP) and engines are built from their harmonics, so nothing folds
// back below the top of the band; a layer's filter is a state-variable low-pass.
class ClipSynth {
public:
    // Samples now (AudioClip::FromRecipe makes the same clip lazily). Throws
    // std::invalid_argument for a recipe whose layers cannot be placed.
    static AudioClip Synthesize(const ClipRecipe& recipe);
    static std::vector<float> Render(const ClipRecipe& recipe);
    // The same samples as they are kept (16-bit), made about a second at a time: no float
    // copy of a whole song is ever held.
    static ClipPcm RenderPcm(const ClipRecipe& recipe);
    // How many samples Render makes, without making them.
    static size_t SampleCount(const ClipRecipe& recipe);
};

}  // namespace rr
