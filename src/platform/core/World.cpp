/*
 * Runs the world frame by frame and takes components through their lives. A component is
 * registered and created, enabled, then queued for its first-frame hook; once started it is
 * enlisted in the lists of the stepped hooks it wants. Tick fixes the order of everything in a
 * frame and ends with destruction, because Destroy only queues its target. Hooks may change the
 * world while it is being walked, so the lists keep holes until the frame's end and queues are
 * moved out before they are worked through.
 */
#include "platform/core/World.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/Log.hpp"

namespace rr {
namespace {
// One current world per thread; previous_ links to the world it replaced, so worlds can nest.
thread_local World* gCurrent = nullptr;
constexpr double kTimeSlack = 1e-6;
// Bounds the rounds in RunPendingStarts, so components that keep starting others cannot hold up a
// frame for ever.
constexpr int kStartRounds = 8;
}  // namespace

// A load or unload in progress. It completes once framesDone reaches framesNeeded, and a load also
// needs permission to activate. For an unload, target becomes null when its scene has gone by
// another route.
struct World::SceneOp {
    enum class Kind { Load, Unload } kind;
    std::shared_ptr<AsyncOperation> op;
    int buildIndex = -1;
    LoadMode mode = LoadMode::Single;
    Scene* target = nullptr;  // unloads
    int framesNeeded = 1;
    int framesDone = 0;
};

// Without a state of its own the world shares the current one. The earlier world and state are
// remembered so that the destructor can put them back.
World::World(BuildTable build, std::shared_ptr<EngineState> state)
    : state_(state ? std::move(state) : EngineState::Current().shared_from_this()),
      build_(std::move(build)),
      survivors_(std::make_unique<Scene>(Scene::kSurvivorsIndex, "Survivors")) {
    survivors_->live_ = true;
    state_->WorldBegan();
    previousState_ = EngineState::SetCurrent(state_.get());
    previous_ = gCurrent;
    gCurrent = this;
}

World::~World() {
    World* self = gCurrent;
    gCurrent = this;  // components tearing down still reach their world and its state
    EngineState* selfState = EngineState::SetCurrent(state_.get());
    // Pending loads and unloads are dropped without running their completion callbacks.
    sceneOps_.clear();
    // All teardown hooks run, newest scene first and survivors last, before any scene is freed, so
    // a hook can still reach objects of other scenes.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) TearDownScene(**it);
    TearDownScene(*survivors_);
    scenes_.clear();
    survivors_.reset();
    routines_.StopAll();
    delayedCalls_.clear();
    physics_.reset();
    state_->WorldEnded();
    // If this world was the current one, the world before it returns; otherwise whichever was
    // current stays so.
    gCurrent = (self == this) ? previous_ : self;
    EngineState::SetCurrent(self == this ? previousState_ : selfState);
}

World* World::Current() { return gCurrent; }

void World::SetPhysics(std::unique_ptr<PhysicsBackend> physics) { physics_ = std::move(physics); }

// Logs whatever fn throws and returns normally, so one failing hook does not keep the remaining
// ones from running.
void World::Guard(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(what) + ": unknown exception");
    }
}

// ---- frame ---------------------------------------------------------------------------

void World::Tick(double realDelta) {
    World* previous = gCurrent;
    gCurrent = this;
    EngineState::Scope state(*state_);
    // The clock moves first because delayed calls and routines compare their starting frame with
    // the current one.
    clock_.BeginFrame(realDelta);
    state_->DrainPosted();
    // Scene work comes before the starts, so components of a scene that finishes loading now can
    // get their first-frame hook and their frame hook in this same frame.
    AdvanceSceneOps();
    RunPendingStarts();
    RunPhysicsSteps();
    // A second round for components that the physics steps brought in, so they too are started
    // before the frame hooks.
    RunPendingStarts();
    ForEachRunning(Component::kFrameHook, &Component::wantsFrame_, [](Component& c) { c.OnFrame(); });
    RunDelayedCalls();
    routines_.RunFramePass();
    ForEachRunning(Component::kLateFrameHook, &Component::wantsLateFrame_, [](Component& c) { c.OnLateFrame(); });
    if (draw_) Guard("drawing", draw_);
    routines_.RunEndOfFramePass();
    // Last, so that objects given to Destroy during the frame remain valid through drawing and the
    // end-of-frame routines.
    RunDestruction();
    gCurrent = previous;
}

bool World::Runs(const Component& c) {
    return c.started_ && c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy_;
}

template <class Fn>
void World::ForEachRunning(Component::SteppedHook which, bool Component::*wants, Fn&& hook) {
    // Components enlisted during the pass run in it when they come after the one running
    // (their place is by registration), as they would had they been listed all along.
    // Holes (components gone or done with the hook) are compacted at the end of the frame.
    HookList& list = hookLists_[which];
    // The cursor is kept in the list rather than in a local variable so that Enlist can correct it
    // when it inserts during the pass.
    for (list.cursor = 0; list.cursor < list.items.size(); ++list.cursor) {
        Component* c = list.items[list.cursor].component;
        if (!c || !(c->*wants) || !Runs(*c))
            continue;
        try {
            hook(*c);
        } catch (const std::exception& e) {
            Log::Exception(std::string("In ") + c->object_->Name() + ": " + e.what());
        }
        // The engine's own empty hook clears the flag: it is never called again.
        HookEntry& entry = list.items[list.cursor];
        // The entry is looked up afresh through the cursor, since the hook may have enlisted
        // components and moved the storage. It becomes a hole rather than being erased, which
        // keeps the positions of the others.
        if (entry.component == c && !(c->*wants)) {
            entry.component = nullptr;
            c->hookListed_[which] = false;
            list.holes = true;
        }
    }
    // Tells Enlist that no pass is under way, so inserting needs no correction.
    list.cursor = kNoPass;
}

void World::Enlist(Component& c) {
    const bool Component::*wants[Component::kSteppedHookCount] = {&Component::wantsFrame_, &Component::wantsPhysicsStep_,
                                                                  &Component::wantsLateFrame_};
    // A component that has not started is skipped here; RunPendingStarts enlists it once started_
    // is set.
    if (!c.started_ || c.destroyed_ || c.worldIndex_ == Component::kNotListed) return;
    for (int which = 0; which < Component::kSteppedHookCount; ++which) {
        if (!(c.*wants[which]) || c.hookListed_[which]) continue;
        HookList& list = hookLists_[which];
        const auto at = list.Place(c.serial_);
        const size_t index = static_cast<size_t>(at - list.items.begin());
        list.items.insert(at, HookEntry{&c, c.serial_});
        // Keeps the cursor on the component now running. Inserting at 1 while the cursor is 3
        // moves that component to 4; without the correction the pass would go on to 4 and run it
        // twice.
        if (list.cursor != kNoPass && index <= list.cursor) ++list.cursor;
        c.hookListed_[which] = true;
    }
}

// Binary search by serial. Holes keep their serial, so the list stays sorted and the search works
// before compaction.
std::vector<World::HookEntry>::iterator World::HookList::Place(std::uint64_t serial) {
    return std::lower_bound(items.begin(), items.end(), serial,
                            [](const HookEntry& e, std::uint64_t s) { return e.serial < s; });
}

void World::CompactHookLists() {
    for (int which = 0; which < Component::kSteppedHookCount; ++which) {
        HookList& list = hookLists_[which];
        // Holes are entries already emptied; stale means that some component may have stopped
        // running. A list with neither needs no walk.
        if (!list.holes && !list.stale) continue;
        std::erase_if(list.items, [which](const HookEntry& e) {
            Component* c = e.component;
            if (!c) return true;
            if (Runs(*c)) return false;
            // With the flag cleared, Enlist can put the component back at its place when it is
            // enabled or activated again.
            c->hookListed_[which] = false;
            return true;
        });
        list.holes = false;
        list.stale = false;
    }
}

// Only marks the lists, because a pass may be walking one of them. Until compaction, Runs keeps
// the idle components from being called.
void World::MarkHookListsStale() {
    for (HookList& list : hookLists_) list.stale = true;
}

void World::RunPendingStarts() {
    for (int round = 0; round < kStartRounds && !startQueue_.empty(); ++round) {
        // The queue is moved out because OnStart may queue more components. Those go into the next
        // round, or wait for the next call once the rounds are used up.
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& weak : queue) {
            Component* c = weak.Get();
            if (!c) continue;
            // Cleared before the checks, so a component that is inactive now can be queued again
            // when it is activated or enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->IsActiveAndEnabled()) continue;
            // Set before OnStart, because Enlist requires it and QueueStart then refuses to queue
            // the component a second time.
            c->started_ = true;
            Enlist(*c);
            Guard("first frame", [c] { c->OnStart(); });
        }
    }
}

// Turns variable frame time into steps of fixed length and carries the rest over. If a step were
// 0.02 s, 0.05 s owed would give two steps and leave 0.01 s for the next frame.
void World::RunPhysicsSteps() {
    if (clock_.TimeScale() <= 0.0f) return;
    physicsOwed_ += clock_.DeltaTime();
    int steps = 0;
    while (physicsOwed_ + kTimeSlack >= Clock::kFixedDelta && steps < kMaxPhysicsStepsPerFrame) {
        physicsOwed_ -= Clock::kFixedDelta;
        ++steps;
        clock_.SetInFixedStep(true);
        ForEachRunning(Component::kPhysicsStepHook, &Component::wantsPhysicsStep_,
                       [](Component& c) { c.OnPhysicsStep(); });
        // The backend steps after the hooks, so it works with what they have just set.
        if (physics_) Guard("physics step", [this] { physics_->Step(Clock::kFixedDelta); });
        clock_.AdvanceFixedTime();
        clock_.SetInFixedStep(false);
    }
    // After a frame long enough to reach the step limit, at most one step's worth of time is
    // carried over, so the backlog cannot grow from frame to frame.
    if (steps == kMaxPhysicsStepsPerFrame) physicsOwed_ = std::min(physicsOwed_, double(Clock::kFixedDelta));
}

void World::RunDelayedCalls() {
    // Calls added during the pass lie beyond this count and are first looked at in a later pass.
    const size_t count = delayedCalls_.size();
    for (size_t i = 0; i < count; ++i) {
        DelayedCall& call = delayedCalls_[i];
        if (call.cancelled || call.frameBegan >= clock_.Frame() ||
            clock_.Time() + kTimeSlack < call.due)
            continue;
        std::function<void()> fn = call.call;  // the table may grow while it runs
        // The entry is settled before fn runs, so fn may cancel its own repeats or add the same
        // name again. The interval is added to the due time, not to the present time, so lateness
        // does not build up: due at 1.0 and run at 1.02 with interval 0.5, the next is due at 1.5.
        if (call.interval > 0.0)
            call.due += call.interval;
        else
            call.cancelled = true;
        Guard(call.name.c_str(), fn);
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& c) { return c.cancelled; });
}

void World::RunDestruction() {
    // Objects that teardown hooks give to Destroy go into the emptied list and wait for the next
    // pass.
    auto objects = std::move(doomedObjects_);
    doomedObjects_.clear();
    for (auto& weak : objects) {
        SceneObject* object = weak.Get();
        if (!object) continue;  // went with an ancestor
        TearDown(*object);
        // The returned owner is discarded, which frees the object and its whole subtree.
        if (object->parent_) {
            object->parent_->DetachChild(*object);
        } else if (Scene* scene = object->scene_) {
            scene->ReleaseRoot(*object);
        }
    }
    // Taken after the objects are done, so components doomed by their teardown hooks are removed
    // in this pass as well.
    auto components = std::move(doomedComponents_);
    doomedComponents_.clear();
    for (auto& weak : components) {
        Component* c = weak.Get();
        if (!c) continue;
        SceneObject& owner = *c->object_;
        if (c->created_ && !c->destroyed_) {
            if (c->enabled_ && owner.activeInHierarchy_) Guard("disable", [c] { c->OnDisabled(); });
            c->destroyed_ = true;
            Guard("destroy", [c] { c->OnDestroyed(); });
        }
        c->StopRoutinesOfThis();
        CancelDelayedCalls(*c, nullptr);
        Unregister(*c);
        // From here weak handles read as absent, so a component that was queued twice is skipped
        // the second time.
        c->ExpireLifeToken();
        std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
        ++owner.componentsVersion_;
    }
    if (componentHoles_) {
        std::erase(components_, nullptr);
        // Unregister finds a component by its index, so the indices must match the closed-up list.
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
        componentHoles_ = false;
    }
    CompactHookLists();
}

// ---- objects and components coming and going ---------------------------------------

void World::Register(Component& c) {
    // The index changes when the list is compacted, but the serial stays for life and gives the
    // component its place in the hook lists.
    c.worldIndex_ = components_.size();
    c.serial_ = nextSerial_++;
    components_.push_back(&c);
}

void World::Unregister(Component& c) {
    if (c.worldIndex_ < components_.size() && components_[c.worldIndex_] == &c) {
        // Emptied rather than erased, so a walk over components_ that is under way does not shift.
        components_[c.worldIndex_] = nullptr;
        componentHoles_ = true;
    }
    c.worldIndex_ = Component::kNotListed;
    for (int which = 0; which < Component::kSteppedHookCount; ++which) {
        if (!c.hookListed_[which]) continue;
        HookList& list = hookLists_[which];
        const auto at = list.Place(c.serial_);
        if (at != list.items.end() && at->component == &c) {
            at->component = nullptr;
            list.holes = true;
        }
        c.hookListed_[which] = false;
    }
}

// A component has at most one place in the queue. The handle is weak, so one that is gone before
// its turn is passed over.
void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void World::Awaken(SceneObject& root) {
    std::vector<Component*> created;
    // The whole tree is marked live and its components collected before any hook runs. A component
    // that a hook then adds goes through ComponentAttached instead of this list.
    root.ForEachInTree([&](SceneObject& o) {
        o.live_ = true;
        for (auto& c : o.components_)
            if (!c->created_) created.push_back(c.get());
    });
    // Every component is created before any is enabled, so enable hooks can reach the
    // instances that their neighbours registered.
    for (Component* c : created) {
        c->created_ = true;
        Register(*c);
        Guard("create", [c] { c->OnCreated(); });
    }
    for (Component* c : created) {
        // An earlier hook in this batch may have switched the component off.
        if (c->destroyed_ || !c->IsActiveAndEnabled()) continue;
        Guard("enable", [c] { c->OnEnabled(); });
        QueueStart(*c);
    }
}

// The object is already live, so the create and enable hooks run before AddComponent returns;
// OnStart waits for RunPendingStarts.
void World::ComponentAttached(Component& c) {
    c.created_ = true;
    Register(c);
    Guard("create", [&c] { c.OnCreated(); });
    if (!c.destroyed_ && c.IsActiveAndEnabled()) {
        Guard("enable", [&c] { c.OnEnabled(); });
        QueueStart(c);
    }
}

void World::ActivationChanged(const std::vector<SceneObject*>& changed) {
    // Hooks may change the hierarchy again; each object is taken as it is when reached.
    std::vector<Weak<SceneObject>> objects(changed.begin(), changed.end());
    for (auto& weak : objects) {
        SceneObject* o = weak.Get();
        if (!o) continue;
        const bool active = o->activeInHierarchy_;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->created_ || c->destroyed_) continue;
            // Deactivating an object stops the routines of its disabled components too. Disabling
            // a single component goes through EnabledChanged, which leaves its routines running.
            if (!active) c->StopRoutinesOfThis();
            if (!c->enabled_) continue;
            if (active) {
                // Brings back a component that has already started; for one that has not, this
                // does nothing and QueueStart below takes over.
                Enlist(*c);
                Guard("enable", [c] { c->OnEnabled(); });
                QueueStart(*c);
            } else {
                MarkHookListsStale();
                Guard("disable", [c] { c->OnDisabled(); });
            }
        }
    }
}

void World::EnabledChanged(Component& c) {
    if (c.enabled_) {
        Enlist(c);
        Guard("enable", [&c] { c.OnEnabled(); });
        QueueStart(c);
    } else {
        MarkHookListsStale();
        Guard("disable", [&c] { c.OnDisabled(); });
    }
}

// Runs the end-of-life hooks for a whole tree without freeing it; that is left to the caller. All
// disable hooks come before the first destroy hook, and handles expire after both, so hooks can
// still reach the rest of the tree.
void World::TearDown(SceneObject& root) {
    std::vector<Component*> all;
    root.ForEachInTree([&](SceneObject& o) {
        o.destroying_ = true;
        for (auto& c : o.components_) all.push_back(c.get());
    });
    for (Component* c : all) {
        // The destroyed_ flag keeps a component from getting its last hooks twice.
        if (!c->created_ || c->destroyed_) continue;
        if (c->enabled_ && c->object_->activeInHierarchy_) Guard("disable", [c] { c->OnDisabled(); });
    }
    for (Component* c : all) {
        if (!c->created_ || c->destroyed_) continue;
        c->destroyed_ = true;
        Guard("destroy", [c] { c->OnDestroyed(); });
    }
    for (Component* c : all) {
        c->StopRoutinesOfThis();
        CancelDelayedCalls(*c, nullptr);
        Unregister(*c);
        c->ExpireLifeToken();
    }
    root.ForEachInTree([](SceneObject& o) { o.ExpireLifeToken(); });
}

void World::TearDownScene(Scene& scene) {
    scene.live_ = false;
    for (auto& root : scene.roots_) TearDown(*root);
}

void World::Destroy(SceneObject& object) {
    // The flag keeps an object from being queued twice. Its components go on running until
    // RunDestruction at the end of the frame.
    if (object.destroying_) return;
    object.destroying_ = true;
    doomedObjects_.emplace_back(&object);
}

void World::Destroy(Component& component) { doomedComponents_.emplace_back(&component); }

SceneObject& World::Instantiate(const Template& tmpl, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(tmpl.name);
    SceneObject& ref = *object;
    // Built before it is placed, so no hook runs on a half-made object.
    if (tmpl.build) tmpl.build(ref);
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        // CreateScene makes its scene active when there is none, so active_ is set after this.
        if (!active_) CreateScene("Untitled");
        active_->AdoptRoot(std::move(object));
    }
    const bool parentActive = parent ? parent->activeInHierarchy_ : true;
    // The list is not needed, because Awaken runs the enable hooks itself.
    std::vector<SceneObject*> ignored;
    // UpdateActiveInHierarchy stops when the state is unchanged. With everything active the result
    // would be true, so false is stored first and the walk goes on to the children.
    ref.activeInHierarchy_ = !(parentActive && ref.activeSelf_);  // forces the walk below
    ref.UpdateActiveInHierarchy(parentActive, ignored);
    const bool live = parent ? parent->live_ : active_->live_;
    // Under a parent or scene that is not live, the hooks wait until Awaken reaches the object
    // later.
    if (live) Awaken(ref);
    return ref;
}

SceneObject& World::Instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                                SceneObject* parent) {
    SceneObject& object = Instantiate(tmpl, parent);
    // In a live scene the create and enable hooks have already run with the template's own pose;
    // OnStart comes later and sees this one.
    object.SetPositionAndRotation(position, rotation);
    return object;
}

// ---- scenes ----------------------------------------------------------------------------

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " is not in the build (it has " + std::to_string(SceneCountInBuild()) + " scenes)");
        return nullptr;
    }
    auto op = std::make_unique<SceneOp>();
    op->kind = SceneOp::Kind::Load;
    op->op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    op->mode = mode;
    // At least one frame, so a load completes in AdvanceSceneOps and not inside the request.
    op->framesNeeded = std::max(1, build_[buildIndex].loadFrames);
    auto handle = op->op;
    sceneOps_.push_back(std::move(op));
    return handle;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(int buildIndex) {
    Scene* scene = SceneByBuildIndex(buildIndex);
    if (!scene) {
        Log::Error("Cannot unload scene " + std::to_string(buildIndex) + ": it is not loaded");
        return nullptr;
    }
    return UnloadSceneAsync(*scene);
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(Scene& scene) {
    // Asking again for a scene already being unloaded gives the handle of the first request.
    for (auto& existing : sceneOps_)
        if (existing->kind == SceneOp::Kind::Unload && existing->target == &scene) return existing->op;
    auto op = std::make_unique<SceneOp>();
    op->kind = SceneOp::Kind::Unload;
    op->op = std::make_shared<AsyncOperation>();
    op->target = &scene;
    op->buildIndex = scene.BuildIndex();
    op->framesNeeded = 2;
    auto handle = op->op;
    sceneOps_.push_back(std::move(op));
    return handle;
}

void World::AdvanceSceneOps() {
    // Operations complete in the order they were asked for; one finishing may start others.
    auto ops = std::move(sceneOps_);
    // Operations requested by completion callbacks land in this emptied list. They are joined
    // behind the pending ones below and count their first frame in the next call.
    sceneOps_.clear();
    std::vector<std::unique_ptr<SceneOp>> pending;
    for (auto& op : ops) {
        ++op->framesDone;
        const float share = std::min(1.0f, float(op->framesDone) / float(op->framesNeeded));
        if (op->kind == SceneOp::Kind::Load) {
            // Loading fills the first 0.9 and completion sets 1.0. A three-frame load reports 0.3,
            // then 0.6, and stays at 0.9 for as long as allowSceneActivation is false.
            op->op->progress_ = std::max(op->op->progress_, 0.9f * share);
            if (op->framesDone >= op->framesNeeded && op->op->allowSceneActivation) {
                CompleteLoad(*op);
                continue;
            }
        } else {
            // Held below 1 until Complete has run; a two-frame unload reports 0.5 first.
            op->op->progress_ = std::min(share, 0.99f);
            if (op->framesDone >= op->framesNeeded) {
                CompleteUnload(*op);
                continue;
            }
        }
        pending.push_back(std::move(op));
    }
    for (auto& op : sceneOps_) pending.push_back(std::move(op));
    sceneOps_ = std::move(pending);
}

void World::CompleteLoad(SceneOp& op) {
    if (op.mode == LoadMode::Single) {
        // The old scenes leave the list before their teardown hooks run, so lookups from those
        // hooks no longer find them. The survivors' scene is kept apart and is not touched.
        auto old = std::move(scenes_);
        scenes_.clear();
        active_ = nullptr;
        for (auto it = old.rbegin(); it != old.rend(); ++it) TearDownScene(**it);
        for (auto& other : sceneOps_)
            if (other->kind == SceneOp::Kind::Unload) other->target = nullptr;
    }
    const SceneBuild& entry = build_[op.buildIndex];
    auto scene = std::make_unique<Scene>(op.buildIndex, entry.name);
    Scene& ref = *scene;
    // The scene is not live while it is being built, so no hooks run yet. If the build throws, the
    // scene is kept with what it had so far.
    Guard(("building scene " + entry.name).c_str(), [&] {
        if (entry.build) entry.build(ref);
    });
    scenes_.push_back(std::move(scene));
    // Listed and made active before the hooks below, so they can find their own scene through the
    // world.
    if (op.mode == LoadMode::Single || !active_) active_ = &ref;
    ref.live_ = true;
    // Hooks may add roots, hence the index. Components of such roots have been created already,
    // and Awaken passes over them.
    for (size_t i = 0; i < ref.roots_.size(); ++i) Awaken(*ref.roots_[i]);
    op.op->Complete();
}

void World::CompleteUnload(SceneOp& op) {
    Scene* scene = op.target;
    // The target is compared by address and used only if it is still listed. The operation
    // completes even when the scene has already gone.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
    if (it != scenes_.end()) RemoveScene(*scene);
    op.op->Complete();
}

void World::RemoveScene(Scene& scene) {
    for (auto& other : sceneOps_)
        if (other->target == &scene) other->target = nullptr;
    TearDownScene(scene);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    // Keeps the scene alive until the function returns, so its objects are freed after it has left
    // the list and active_ has been moved on.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == &scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

bool World::SetActiveScene(Scene& scene) {
    for (auto& s : scenes_)
        if (s.get() == &scene) {
            active_ = &scene;
            return true;
        }
    return false;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene* World::SceneByBuildIndex(int buildIndex) const {
    // Newest first: when the same build index has been loaded more than once, the latest scene is
    // returned.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
        if ((*it)->BuildIndex() == buildIndex) return it->get();
    return nullptr;
}

Scene& World::CreateScene(std::string name) {
    auto scene = std::make_unique<Scene>(Scene::kLooseIndex, std::move(name));
    scene->live_ = true;
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    if (!active_) active_ = &ref;
    return ref;
}

// Scenes hold whole trees, so marking a child moves its root and everything below that root.
void World::SurviveLoads(SceneObject& object) { MoveToScene(object.Root(), *survivors_); }

void World::MoveToScene(SceneObject& root, Scene& scene) {
    SceneObject& top = root.Root();
    Scene* from = top.scene_;
    // Nothing to do when the tree is already there or belongs to no scene.
    if (from == &scene || !from) return;
    std::unique_ptr<SceneObject> owned = from->ReleaseRoot(top);
    if (owned) scene.AdoptRoot(std::move(owned));
}

SceneObject* World::FindObject(std::string_view nameOrPath) const {
    // The most recently added scene wins when names repeat, and survivors are searched last.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
        if (SceneObject* found = (*it)->Find(nameOrPath)) return found;
    return survivors_->Find(nameOrPath);
}

void World::ForEachScene(const std::function<void(Scene&)>& fn) const {
    for (auto& s : scenes_) fn(*s);
    fn(*survivors_);
}

// ---- application -----------------------------------------------------------------------

void World::SetApplicationPaused(bool paused) {
    paused_ = paused;
    // Components registered by a hook join at the back and are told as well. The enabled_ flag is
    // not tested, so disabled components on active objects also get the call.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->destroyed_ || !c->object_->activeInHierarchy_) continue;
        Guard("application pause", [c, paused] { c->OnApplicationPaused(paused); });
    }
}

// ---- delayed calls ---------------------------------------------------------------------

void World::AddDelayedCall(Component& owner, const std::string& name, float delay, float interval,
                           std::function<void()> call) {
    if (owner.destroyed_) return;
    // The current frame is stored so that a call added with delay 0 in frame 10 runs in frame 11
    // at the earliest.
    delayedCalls_.push_back(DelayedCall{&owner, name, clock_.Time() + delay, interval, clock_.Frame(),
                                        std::move(call)});
}

// A null name cancels all of the owner's calls. Entries are marked and not erased, because this
// may be called from inside RunDelayedCalls.
void World::CancelDelayedCalls(Component& owner, const std::string* name) {
    for (auto& call : delayedCalls_)
        if (call.owner == &owner && (!name || call.name == *name)) call.cancelled = true;
}

bool World::HasDelayedCall(const Component& owner, const std::string& name) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.owner == &owner && c.name == name;
    });
}

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    // A callback that comes after completion runs at once, so the caller need not check for it.
    if (done_)
        callback();
    else
        completed_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    progress_ = 1.0f;
    done_ = true;
    // Moved out before the calls. As done_ is already set, a callback that registers another has
    // it run immediately, and the list being walked does not change.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& cb : callbacks) cb();
}

}  // namespace rr
