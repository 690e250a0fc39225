#pragma once

namespace rr {

class Scene;

// The ad test screen, built into any scene (it is not a scene of the build, since every
// build scene counts as a level): a canvas with the seven test buttons, named after the
// fields of AdMediationTestDemo, the demo itself and the ad start-up (InitializeAdsManager,
// GDPRScript, AppPlatformInit) with the build's ad settings.
class AdTestScreen {
public:
    static void Build(Scene& scene);
};

}  // namespace rr
