#pragma once

#include <memory>

namespace rr {

class Scene;
class SceneDocument;

// The ad test screen, built into any scene (it is not a scene of the build, since every
// build scene counts as a level) from its document: a canvas with the seven test buttons,
// named after the fields of AdMediationTestDemo, the demo itself and the ad start-up
// (InitializeAdsManager, GDPRScript, AppPlatformInit), given the build's ad settings.
class AdTestScreen {
public:
    static void Build(Scene& scene, const std::shared_ptr<const SceneDocument>& document);
};

}  // namespace rr
