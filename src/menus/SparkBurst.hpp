#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Object.hpp"

namespace rr {

class ParticleSystem;

// The garages' spark burst on a car switch: both systems start and fade from the colour of
// the car about to show to transparent over their particles' lifetime.
class SparkBurst {
public:
    static void Play(const Weak<ParticleSystem>& first, const Weak<ParticleSystem>& second, glm::vec4 color);
};

}  // namespace rr
