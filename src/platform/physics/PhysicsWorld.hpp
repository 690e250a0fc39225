#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/PhysicsBackend.hpp"
#include "platform/physics/ContactTracker.hpp"
#include "platform/physics/PhysicsOwner.hpp"
#include "platform/physics/PhysicsLayers.hpp"
#include "platform/physics/PhysicsWorldRef.hpp"
#include "platform/physics/RayTester.hpp"
#include "platform/physics/RaycastHit.hpp"

class btActionInterface;
class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;

namespace rr {

class Collider;
class DynamicsWorld;
class RigidBody;
class SceneObject;

// The world's physics over Bullet. The engine calls Step once per fixed step (0.02 s, none
// while the time scale is 0); each step runs `Substeps()` equal Bullet steps. Four (200 Hz)
// by default: coarser steps let a car landing a long jump yaw on touchdown and end metres
// off its line (150 km/h off a 20 degree ramp: 8 m at 50 Hz, 5 m at 100 Hz, 0.1 m at
// 200 Hz), and the level checker's autopilot relies on straight landings. After the step,
// dynamic bodies write their object's transform, and trigger and collision hooks are raised
// on both objects.
//
// Components reach it through Current(); rigid bodies and colliders make it on first need
// (Require), so a scene only has to contain them.
class PhysicsWorld : public PhysicsBackend {
public:
    static constexpr int kDefaultSubsteps = 4;
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(int substeps = kDefaultSubsteps);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current World's physics when it is a PhysicsWorld, else nullptr.
    static PhysicsWorld* Current();
    // The current World's physics, made and installed if it has none. Throws
    // std::logic_error when there is no World or it runs another physics backend.
    static PhysicsWorld& Require();

    void Step(float fixedDelta) override;
    int Substeps() const { return substeps_; }
    void SetSubsteps(int substeps);
    // Fewer Bullet steps where nothing needs the full count (a level run while its car rolls
    // with every wheel on the road): with `substeps` from 1 to Substeps(), a step runs that
    // many unless RequireFullStep was called for it; 0 (the default) turns it off.
    void SetCoarseSubsteps(int substeps);
    int CoarseSubsteps() const { return coarseSubsteps_; }
    // The coming step runs Substeps() Bullet steps (a car in the air, or about to be).
    void RequireFullStep() { fullStepRequired_ = true; }
    // The Bullet steps the coming step runs (during a step: the ones it runs).
    int StepSubsteps() const;
    // The length of one Bullet step within the coming engine step.
    float SubstepDelta() const;
    std::uint64_t StepCount() const { return stepCount_; }

    glm::vec3 Gravity() const { return gravity_; }
    void SetGravity(glm::vec3 gravity);

    // The nearest collider along the ray within `length` metres whose object's layer is in
    // the mask. Trigger volumes are skipped unless asked for.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float length = kUnlimited,
                                      LayerMask layerMask = kAllLayers, bool hitTriggers = false);

    // Whether any of these rays from one point hits what Raycast (without triggers) would hit
    // for it, the rays tried in order. The objects they can reach are looked up once for all.
    struct Ray {
        glm::vec3 direction;
        float length;
    };
    bool AnyRayHits(glm::vec3 origin, std::span<const Ray> rays, LayerMask layerMask = kAllLayers);

    // The world's solid scenery, which cameras keep clear of: static colliders (track, rails,
    // props) and kinematic bodies (moving obstacles). Trigger volumes and bodies that physics
    // moves (cars, loose wheels) are not scenery, nor is anything under `ignore` (the car a
    // camera follows, held kinematic during a countdown).
    //
    // The nearest piece of scenery along the ray within `length` metres.
    std::optional<RaycastHit> RaycastScenery(glm::vec3 origin, glm::vec3 direction, float length,
                                             const SceneObject* ignore = nullptr);
    // Whether a sphere (of radius 0: a point) touches or lies inside any piece of scenery.
    bool SceneryOverlaps(glm::vec3 center, float radius, const SceneObject* ignore = nullptr);

    // Raises "trigger entered" between `visitor` (or the rigid body it belongs to) and the
    // active trigger volume nearest to it whose object carries `tag`, on both objects, as if
    // the visitor had driven in; nothing moves. Returns the trigger's object, or nullptr.
    SceneObject* EnterNearestTrigger(SceneObject& visitor, std::string_view tag);

    // Builds what was added or changed since the last step (ray casts do this themselves).
    void Flush();

    btDiscreteDynamicsWorld& Native();
    PhysicsWorldRef Ref() { return PhysicsWorldRef(this, token_); }
    void AddAction(btActionInterface& action);
    void RemoveAction(btActionInterface& action);

private:
    friend class Collider;
    friend class RigidBody;

    void Enqueue(Collider& collider);
    void Enqueue(RigidBody& body);
    void AddStandalone(Collider& collider, btCollisionObject& object);
    void RemoveStandalone(Collider& collider, btCollisionObject& object);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void ReinsertBody(RigidBody& body);
    void Forget(const PhysicsOwner& owner);
    std::uint64_t NextOwnerId() { return ++lastOwnerId_; }
    void RaiseEvents();
    std::optional<RaycastHit> RaycastAccepting(glm::vec3 origin, glm::vec3 direction, float length,
                                               const std::function<bool(const PhysicsOwner&, int group)>& accept);

    RayTester::Candidates nearby_;  // AnyRayHits' objects, kept to spare an allocation per call

    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> dynamics_;
    ContactTracker contacts_;
    std::vector<RigidBody*> bodies_;      // in the Bullet world, in insertion order
    std::vector<Collider*> standalone_;   // static geometry and triggers in the Bullet world
    std::vector<Weak<Collider>> pendingColliders_;
    std::vector<Weak<RigidBody>> pendingBodies_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    int substeps_ = kDefaultSubsteps;
    int coarseSubsteps_ = 0;
    bool fullStepRequired_ = false;
    std::uint64_t stepCount_ = 0;
    std::uint64_t lastOwnerId_ = 0;
};

}  // namespace rr
