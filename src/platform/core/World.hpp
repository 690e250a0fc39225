#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/PhysicsBackend.hpp"
#include "platform/core/RoutineScheduler.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Template.hpp"

namespace rr {

// One scene of the build: its name, how it fills a fresh scene, and how many frames its
// load takes (a load is never instant, so loaders always see progress).
struct SceneBuild {
    std::string name;
    std::function<void(Scene&)> build;
    int loadFrames = 3;
};
using BuildTable = std::vector<SceneBuild>;

enum class LoadMode { Single, Additive };

// The engine: scenes, time, routines, delayed calls and the frame loop. Exactly one world
// is current on a thread at a time; the faces (headless or desktop) advance it one frame at
// a time. A world runs on an engine state (registries, caches, devices): the one current
// where it is made unless it is handed one; two worlds on two threads each have their own.
//
// A frame: main-thread queue → scene loads and unloads → pending first-frame hooks →
// physics steps (fixed 0.02 s of scaled time each) → every-frame hooks → delayed calls and
// routines → late-frame hooks → drawing → end-of-frame routines → destruction.
class World {
public:
    explicit World(BuildTable build = {}, std::shared_ptr<EngineState> state = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    EngineState& State() const { return *state_; }

    void Tick(double realDelta);
    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    RoutineScheduler& Routines() { return routines_; }
    void SetPhysics(std::unique_ptr<PhysicsBackend> physics);
    PhysicsBackend* Physics() const { return physics_.get(); }
    void SetDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
    // Fixed steps owed are capped per frame (a long frame does not snowball).
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

    // Scenes.
    int SceneCountInBuild() const { return static_cast<int>(build_.size()); }
    const BuildTable& Build() const { return build_; }
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    Scene* ActiveScene() const { return active_; }
    bool SetActiveScene(Scene& scene);
    // Loaded scenes in load order; the survivors' scene is not among them.
    std::vector<Scene*> LoadedScenes() const;
    // The scene with that build index loaded last, or nullptr.
    Scene* SceneByBuildIndex(int buildIndex) const;
    bool IsLoading() const { return !sceneOps_.empty(); }
    // An empty live scene outside the build (tests, tools); it becomes active if none is.
    Scene& CreateScene(std::string name);
    Scene& SurvivorsScene() { return *survivors_; }
    // Moves the object's root into the survivors' scene, out of reach of scene loads.
    void SurviveLoads(SceneObject& object);
    void MoveToScene(SceneObject& root, Scene& scene);

    // Objects.
    SceneObject& Instantiate(const Template& tmpl, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                             SceneObject* parent = nullptr);
    // Takes effect at the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // By name, or by path from a root ("Canvas/Play"); the scene loaded last wins.
    SceneObject* FindObject(std::string_view nameOrPath) const;
    // Every loaded scene in load order, then the survivors.
    void ForEachScene(const std::function<void(Scene&)>& fn) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;

    // Application.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return paused_; }

    // Delayed calls by name (Component::Invoke and friends use these).
    void AddDelayedCall(Component& owner, const std::string& name, float delay, float interval,
                        std::function<void()> call);
    void CancelDelayedCalls(Component& owner, const std::string* name);
    bool HasDelayedCall(const Component& owner, const std::string& name) const;

private:
    friend class SceneObject;
    friend class Component;

    struct SceneOp;
    struct DelayedCall {
        Component* owner;
        std::string name;
        double due;
        double interval;
        std::uint64_t frameBegan;
        std::function<void()> call;
        bool cancelled = false;
    };

    // Hooks of objects and components coming and going.
    void Awaken(SceneObject& root);
    void ComponentAttached(Component& component);
    void ActivationChanged(const std::vector<SceneObject*>& changed);
    void EnabledChanged(Component& component);
    void QueueStart(Component& component);
    void TearDown(SceneObject& root);
    void TearDownScene(Scene& scene);
    void RemoveScene(Scene& scene);
    void Register(Component& component);
    void Unregister(Component& component);

    // Frame phases.
    void AdvanceSceneOps();
    void CompleteLoad(SceneOp& op);
    void CompleteUnload(SceneOp& op);
    void RunPendingStarts();
    void RunPhysicsSteps();
    void RunDelayedCalls();
    void RunDestruction();
    template <class Fn>
    void ForEachRunning(Component::SteppedHook which, bool Component::*wants, Fn&& hook);
    static bool Runs(const Component& component);
    void Enlist(Component& component);
    void MarkHookListsStale();
    void CompactHookLists();
    static void Guard(const char* what, const std::function<void()>& fn);

    std::shared_ptr<EngineState> state_;
    EngineState* previousState_ = nullptr;
    Clock clock_;
    RoutineScheduler routines_{clock_};
    BuildTable build_;
    std::unique_ptr<PhysicsBackend> physics_;
    std::function<void()> draw_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // load order
    std::unique_ptr<Scene> survivors_;
    Scene* active_ = nullptr;
    std::vector<std::unique_ptr<SceneOp>> sceneOps_;
    std::vector<Component*> components_;  // live components; holes are compacted per frame
    bool componentHoles_ = false;
    // Per frame, physics-step and late-frame hook: the started components that still want it,
    // in the order they were registered. A component that leaves a hook alone drops out of
    // its list the first time it is called, and one that is disabled or deactivated drops
    // out at the end of the frame (and comes back in its place when it runs again), so a
    // pass only touches components that act, not the menus' hidden panels.
    struct HookEntry {
        Component* component;  // nullptr: gone from the list, compacted at the end of the frame
        std::uint64_t serial;
    };
    struct HookList {
        std::vector<HookEntry> items;  // by serial
        bool holes = false;            // entries to drop at the end of the frame
        bool stale = false;            // some listed component may have stopped running
        size_t cursor = kNoPass;       // the entry a pass is at

        // Where the entry of the component registered as `serial` is, or would go.
        std::vector<HookEntry>::iterator Place(std::uint64_t serial);
    };
    static constexpr size_t kNoPass = static_cast<size_t>(-1);
    HookList hookLists_[Component::kSteppedHookCount];
    std::uint64_t nextSerial_ = 0;
    std::vector<Weak<Component>> startQueue_;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<Weak<SceneObject>> doomedObjects_;
    std::vector<Weak<Component>> doomedComponents_;
    double physicsOwed_ = 0.0;
    bool paused_ = false;
    World* previous_ = nullptr;
};

template <class T>
T* World::FindComponent(bool includeInactive) const {
    auto all = FindComponents<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& scene : scenes_) scene->AppendComponents(out, includeInactive);
    survivors_->AppendComponents(out, includeInactive);
    return out;
}

}  // namespace rr
