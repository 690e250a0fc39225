/*
 * Checks that a world loads and unloads scenes over several frames instead of at once. Each test
 * gets a fresh World over a table of four small scenes, starts an operation and then ticks by hand
 * to move it on. Results are read from the operation's progress, the list of loaded scenes, the
 * active scene and a static pointer that is set while the marked scene's component lives.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using namespace rr;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Marker : Component {
    static inline Marker* Instance = nullptr;

protected:
    void OnCreated() override { Instance = this; }
    void OnDestroyed() override {
        // A newer Marker may have taken the pointer already, so it is cleared only when it still
        // names this one.
        if (Instance == this) Instance = nullptr;
    }
};

// The position in this table is the build index the tests use: 0 Loading, 1 Persistent, 2 Menu, 3
// Gameplay. Menu alone carries the Marker.
BuildTable TestBuild() {
    auto scene = [](std::string name, int frames, bool marker = false) {
        return SceneBuild{name,
                          [name, marker](Scene& s) {
                              SceneObject& root = s.CreateObject(name + "Root");
                              if (marker) root.AddComponent<Marker>();
                          },
                          frames};
    };
    return {scene("Loading", 2), scene("Persistent", 3), scene("Menu", 4, true), scene("Gameplay", 5)};
}

class SceneLoadTest : public ::testing::Test {
protected:
    World world{TestBuild()};

    std::vector<int> Loaded() const {
        std::vector<int> out;
        for (Scene* s : world.LoadedScenes()) out.push_back(s->BuildIndex());
        return out;
    }
    // Returns how many ticks it took, counted from 1, or -1 after 99 without finishing. Progress
    // is noted after each tick, so the last entry is the finished value.
    int FramesUntilDone(const std::shared_ptr<AsyncOperation>& op, std::vector<float>* progress = nullptr) {
        for (int i = 1; i < 100; ++i) {
            world.Tick(kFrame);
            if (progress) progress->push_back(op->Progress());
            if (op->IsDone()) return i;
        }
        return -1;
    }
};

TEST_F(SceneLoadTest, ALoadTakesSeveralFramesWithRisingProgress) {
    auto op = world.LoadSceneAsync(2, LoadMode::Single);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0.0f);
    std::vector<float> progress;
    EXPECT_EQ(FramesUntilDone(op, &progress), 4);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.front(), 0.9f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_NE(Marker::Instance, nullptr);
    EXPECT_EQ(world.ActiveScene()->BuildIndex(), 2);
}

TEST_F(SceneLoadTest, AdditiveLoadsKeepOrderAndSingleLoadsReplaceEverythingButSurvivors) {
    FramesUntilDone(world.LoadSceneAsync(0, LoadMode::Single));
    FramesUntilDone(world.LoadSceneAsync(1, LoadMode::Additive));
    FramesUntilDone(world.LoadSceneAsync(2, LoadMode::Additive));
    EXPECT_EQ(Loaded(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(world.ActiveScene()->BuildIndex(), 0) << "additive loads leave the active scene";

    SceneObject* keeper = world.FindObject("PersistentRoot");
    world.SurviveLoads(*keeper);
    FramesUntilDone(world.LoadSceneAsync(3, LoadMode::Single));
    EXPECT_EQ(Loaded(), std::vector<int>{3});
    EXPECT_EQ(Marker::Instance, nullptr) << "the menu's instance went with its scene";
    EXPECT_EQ(world.FindObject("PersistentRoot"), keeper);
    // A survivor leaves scene 1 for one with its own index, which the loaded list above does not
    // show.
    EXPECT_EQ(keeper->GetScene()->BuildIndex(), Scene::kSurvivorsIndex);
}

TEST_F(SceneLoadTest, UnloadTakesFramesAndMovesTheActiveScene) {
    FramesUntilDone(world.LoadSceneAsync(2, LoadMode::Single));
    FramesUntilDone(world.LoadSceneAsync(3, LoadMode::Additive));
    // Scene 2 is active because its Single load made it so and the additive one left that alone,
    // so its unload has to hand the role to scene 3.
    auto op = world.UnloadSceneAsync(2);
    ASSERT_TRUE(op);
    EXPECT_NE(Marker::Instance, nullptr);
    EXPECT_GT(FramesUntilDone(op), 1);
    EXPECT_EQ(Marker::Instance, nullptr);
    EXPECT_EQ(Loaded(), std::vector<int>{3});
    EXPECT_EQ(world.ActiveScene()->BuildIndex(), 3);
}

TEST_F(SceneLoadTest, ActivationCanBeHeldBack) {
    auto op = world.LoadSceneAsync(1, LoadMode::Additive);
    op->allowSceneActivation = false;
    // Scene 1 needs three frames, so ten ticks would finish it if nothing held it at 0.9.
    for (int i = 0; i < 10; ++i) world.Tick(kFrame);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    op->allowSceneActivation = true;
    world.Tick(kFrame);
    EXPECT_TRUE(op->IsDone());
}

TEST_F(SceneLoadTest, BadRequestsAreRefusedWithALogLine) {
    Log::Clear();
    EXPECT_EQ(world.LoadSceneAsync(9), nullptr);
    EXPECT_TRUE(Log::Contains("not in the build"));
    // Scene 2 is in the build but not loaded, so there is nothing to unload.
    EXPECT_EQ(world.UnloadSceneAsync(2), nullptr);
    EXPECT_EQ(world.SceneCountInBuild(), 4);
}

TEST_F(SceneLoadTest, CompletionCallbacksRunWhenTheSceneIsIn) {
    auto op = world.LoadSceneAsync(2, LoadMode::Additive);
    bool seen = false;
    // The marker is read inside the callback, so a call made before the scene's objects exist
    // would leave seen false.
    op->OnCompleted([&] { seen = Marker::Instance != nullptr; });
    FramesUntilDone(op);
    EXPECT_TRUE(seen);
}

}  // namespace
