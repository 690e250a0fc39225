#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "loading/BuildIndex.hpp"
#include "loading/LoadingPanel.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Input.hpp"
#include "scenes/ClassicBuild.hpp"
#include "support/FreshRunFixture.hpp"

namespace rr::test {

// The classic edition, headless, from its boot scene on a fresh in-memory save file, with
// frames of 1/60 s unless a test sets `frame`. Keys to set before start-up go in
// BeforeBoot; a different build (a slow home scene, say) in MakeBuild. The world starts with
// its boot scene loading and runs no frame until the test does.
class ClassicFixture : public FreshRunFixture {
protected:
    void SetUp() override {
        BeforeBoot();
        Boot();
    }
    virtual void BeforeBoot() {}
    virtual BuildTable MakeBuild() { return ClassicBuild(); }

    // A fresh run on the same save file, as after a restart of the app.
    void Boot() {
        world.reset();
        world = std::make_unique<World>(MakeBuild());
        world->LoadSceneAsync(BuildIndex::kFirstScene, LoadMode::Single);
    }

    void Frame() {
        world->Tick(frame);
        Input::BeginFrame();
    }
    void Seconds(double seconds) {
        for (long i = 0, n = std::lround(seconds / frame); i < n; ++i) Frame();
    }
    // Runs frames until `done` holds, for at most `limit` seconds; returns the seconds it
    // took, or -1.
    template <class Pred>
    double SecondsUntil(Pred done, double limit = 20.0) {
        for (long i = 0, n = std::lround(limit / frame); i <= n; ++i) {
            if (done()) return static_cast<double>(i) * frame;
            Frame();
        }
        return -1.0;
    }

    std::vector<int> LoadedScenes() const {
        std::vector<int> indices;
        for (Scene* scene : world->LoadedScenes()) indices.push_back(scene->BuildIndex());
        return indices;
    }
    bool IsLoaded(int buildIndex) const { return world->SceneByBuildIndex(buildIndex) != nullptr; }
    SceneObject& Find(const std::string& name) const {
        SceneObject* object = world->FindObject(name);
        if (!object) throw std::runtime_error("no object named " + name);
        return *object;
    }
    bool Shows(const std::string& name) const { return Find(name).ActiveInHierarchy(); }
    bool Survives(const std::string& name) const { return Find(name).GetScene() == &world->SurvivorsScene(); }
    LoadingPanel& Panel() const { return *LoadingPanel::instance; }
    float Fill() const { return Panel().LoadingFiller.Get()->FillAmount(); }
    std::string Number() const { return Panel().LoadingNumber.Get()->text; }

    double frame = 1.0 / 60.0;
};

}  // namespace rr::test
