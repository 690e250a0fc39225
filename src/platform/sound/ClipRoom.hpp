#pragma once

#include <vector>

#include "platform/sound/ClipRecipe.hpp"

namespace rr {

// The room a clip is played in: a small reverb (parallel damped combs into all-passes)
// and a feedback echo, mixed into the samples. A looping clip is run through the room
// twice and the second pass kept, so the tails of its end ring on at its start and the
// loop has no seam.
class ClipRoom {
public:
    static void Apply(std::vector<float>& samples, int rate, const ClipSpace& space, bool loop);
};

}  // namespace rr
