#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdServices.hpp"
#include "ads/AdsManager.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingDetails.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/World.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Input.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiPointer.hpp"
#include "profile/S_AllLevels.hpp"
#include "scenes/GameBuild.hpp"
#include "support/FreshRunFixture.hpp"

namespace rr::test {

// The real game, headless, booted to the main menu on a fresh in-memory save file, with
// frames of 1/60 s. Keys a test wants set before start-up go in BeforeBoot; a different
// build (extra level scenes, say) in MakeBuild.
class GameFixture : public FreshRunFixture {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    // Far more than a boot takes; a boot that has not reached the menu by then is stuck.
    static constexpr int kBootFrameLimit = 600;

protected:
    void SetUp() override {
        BeforeBoot();
        Boot();
    }
    virtual void BeforeBoot() {}
    virtual BuildTable MakeBuild() { return GameBuild(); }

    // A fresh run of the game on the same save file, as after a restart of the app (the
    // old world's end drops its run).
    void Boot() {
        world.reset();
        world = std::make_unique<World>(MakeBuild());
        world->LoadSceneAsync(BuildIndex::kLoading, LoadMode::Single);
        bootFrames = 0;
        while (!AtMainMenu() && bootFrames < kBootFrameLimit) {
            Frame();
            ++bootFrames;
        }
        ASSERT_TRUE(AtMainMenu()) << "the game did not reach the main menu in " << kBootFrameLimit << " frames";
    }

    bool IsLoaded(int buildIndex) const { return world->SceneByBuildIndex(buildIndex) != nullptr; }
    bool AtMainMenu() const { return IsLoaded(BuildIndex::kMainMenu) && !IsLoaded(BuildIndex::kLoading); }
    std::vector<int> LoadedScenes() const {
        std::vector<int> indices;
        for (Scene* scene : world->LoadedScenes()) indices.push_back(scene->BuildIndex());
        return indices;
    }

    // The face's order: the world ticks, then the devices age, so a scripted touch is seen
    // by exactly one frame.
    void Frame() {
        world->Tick(kFrame);
        Input::BeginFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    // Runs frames until `done` holds (at most `limit`); returns the frames it took, or -1.
    template <class Pred>
    int FramesUntil(Pred done, int limit = kBootFrameLimit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frame();
        }
        return done() ? limit : -1;
    }

    // By name or path, in the scene loaded last first.
    SceneObject* Find(const std::string& name) const { return world->FindObject(name); }
    // A tap on the named control, then one frame. Returns whether its listeners ran.
    bool Click(const std::string& name) {
        SceneObject* object = Find(name);
        if (!object) {
            ADD_FAILURE() << "no object named " << name << " to click";
            return false;
        }
        const bool clicked = UiPointer::ClickObject(*object);
        Frame();
        return clicked;
    }
    std::string Text(const std::string& name) const {
        SceneObject* object = Find(name);
        rr::Text* label = object ? object->GetComponent<rr::Text>() : nullptr;
        if (!label) {
            ADD_FAILURE() << "no label named " << name;
            return "";
        }
        return label->text;
    }

    int bootFrames = 0;
};

}  // namespace rr::test
