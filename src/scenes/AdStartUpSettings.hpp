#pragma once

#include "platform/core/Scene.hpp"

namespace rr {

// Hands the build's ad settings to the ad start-up and the consent check of a scene that
// holds them (the current edition's persistent scene, the classic boot scene). Settings that
// cannot be read leave one error line, and the ads start without them.
class AdStartUpSettings {
public:
    static void Apply(Scene& scene);
};

}  // namespace rr
