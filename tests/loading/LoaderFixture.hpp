#pragma once

#include <map>
#include <string>
#include <vector>

#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "profile/S_AllLevels.hpp"
#include "support/GameFixture.hpp"

namespace rr::test {

// Notes when its scene comes in and when it goes.
class SceneProbe : public Component {
public:
    static inline std::vector<std::string> events;

protected:
    void OnCreated() override {
        index_ = Obj().GetScene()->BuildIndex();
        events.push_back("load " + std::to_string(index_));
    }
    void OnDestroyed() override { events.push_back("unload " + std::to_string(index_)); }

private:
    int index_ = -1;
};

// The real game with two level scenes added, a probe in the gameplay and level scenes, and a
// count of how often each scene of the build was built.
class LoaderFixture : public GameFixture {
protected:
    static constexpr int kLevelCount = 2;
    static inline std::map<int, int> builds;

    LoaderFixture() {
        builds.clear();
        SceneProbe::events.clear();
    }

    BuildTable MakeBuild() override {
        BuildTable build = GameBuild();
        build.resize(BuildIndex::kFirstLevel);  // the game's own levels give way to two probes
        const auto probe = [](Scene& scene) { scene.CreateObject("Probe").AddComponent<SceneProbe>(); };
        build[BuildIndex::kGameplay].build = probe;
        for (int level = 0; level < kLevelCount; ++level)
            build.push_back({"Level" + std::to_string(level), probe});
        for (size_t index = 0; index < build.size(); ++index) {
            auto inner = build[index].build;
            build[index].build = [index, inner](Scene& scene) {
                ++builds[static_cast<int>(index)];
                if (inner) inner(scene);
            };
        }
        return build;
    }

    LoadingManager& Loader() { return *LoadingManager::Instance; }
    int Builds(int index) const { return builds.count(index) ? builds.at(index) : 0; }
    bool LoadingSceneGone() const { return !IsLoaded(BuildIndex::kLoading); }
    // Runs frames until the loading scene has come and gone again; returns the frames it
    // took, or -1.
    int FramesUntilLoaded() {
        const int in = FramesUntil([this] { return IsLoaded(BuildIndex::kLoading); });
        if (in < 0) return -1;
        const int out = FramesUntil([this] { return LoadingSceneGone(); });
        return out < 0 ? -1 : in + out;
    }
};

}  // namespace rr::test
