#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound/ClipRecipe.hpp"

namespace rr {

// The sound of an engine held at one rpm: a pulse for every cylinder's firing, built from
// the harmonics of the engine cycle (so it is band-limited and exactly periodic), a little
// combustion hiss that follows the pulses, and a slow unevenness from cycle to cycle. The
// rendering holds a whole number of cycles, so it loops without a seam (give it a length of
// whole cycles, 120 / rpm seconds each, for the rpm to be exact).
class EngineTone {
public:
    static std::vector<float> Render(const EngineVoice& engine, int rate, size_t count, std::uint32_t seed);
    // The frequency of the engine cycle (two crank turns) at `rpm`; cylinders fire
    // `cylinders` times per cycle.
    static double CycleHz(double rpm) { return rpm / 120.0; }
};

}  // namespace rr
