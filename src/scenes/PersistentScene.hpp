#pragma once

#include "platform/core/Scene.hpp"

namespace rr {

// Build index 1: what outlives every change of screen. The loader never unloads it.
class PersistentScene {
public:
    static void Build(Scene& scene);

private:
    // The sound manager and the rest of the audio that lives for the whole run.
    static void AddAudio(SceneObject& audio);
    // Ad start-up: the build's ad settings into the ad manager, the consent flow and the app
    // platform, each on an object of its own.
    static void AddAds(Scene& scene);
};

}  // namespace rr
