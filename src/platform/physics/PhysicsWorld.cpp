#include "platform/physics/PhysicsWorld.hpp"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/DynamicsWorld.hpp"
#include "platform/physics/RayTester.hpp"
#include "platform/physics/RigidBody.hpp"

namespace rr {
namespace {

// A ray "without a length limit" still needs an end for Bullet.
constexpr float kLongestRay = 10000.0f;
// Bullet's sphere keeps its whole radius as margin; a point is probed as a centimetre ball.
constexpr float kSmallestProbe = 0.01f;
// Rounding between a box round some rays and Bullet's sums for them stays far inside it.
constexpr float kRayBoxSlack = 0.05f;
// Of a moving body's box, how far ahead its broadphase box reaches.
constexpr float kBoxLead = 0.25f;

// The segment a ray of `length` along `direction` is cast as (at most kLongestRay long), and
// that length; none for a ray of no direction or length.
struct Segment {
    btVector3 from, to;
    float reach;
};
std::optional<Segment> SegmentOf(glm::vec3 origin, glm::vec3 direction, float length) {
    const float dirLength = glm::length(direction);
    if (!(dirLength > 0.0f) || !(length > 0.0f) || std::isnan(length)) return std::nullopt;
    const float reach = std::min(length, kLongestRay);
    return Segment{ToBt(origin), ToBt(origin + direction / dirLength * reach), reach};
}

const PhysicsOwner* OwnerOf(const btCollisionObject* object) {
    return static_cast<const PhysicsOwner*>(object->getUserPointer());
}

bool IsUnder(const SceneObject* object, const SceneObject* root) {
    for (; root && object; object = object->Parent())
        if (object == root) return true;
    return false;
}

bool IsScenery(const PhysicsOwner& owner, int group, const SceneObject* ignore) {
    if (owner.trigger || (group & (PhysicsGroup::kStatic | PhysicsGroup::kKinematic)) == 0) return false;
    return !IsUnder(owner.object, ignore);
}

// Finds whether anything of the scenery touches the probe; stops looking at the first.
struct SceneryContact : btCollisionWorld::ContactResultCallback {
    explicit SceneryContact(const SceneObject* ignore_) : ignore(ignore_) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsOwner* owner = OwnerOf(object);
        return !touched && owner && owner->object && IsScenery(*owner, proxy->m_collisionFilterGroup, ignore);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0.0f) touched = true;
        return 0.0f;
    }

    const SceneObject* ignore;
    bool touched = false;
};

template <class T>
void EraseOne(std::vector<T*>& items, T* item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end()) items.erase(it);
}

}  // namespace

PhysicsWorld::PhysicsWorld(int substeps)
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())) {
    SetSubsteps(substeps);
    dynamics_->setGravity(ToBt(gravity_));
    // Push penetrations apart without adding real velocity, so a landing car or crate does
    // not hop off the ground (and begin its collision again).
    dynamics_->getSolverInfo().m_splitImpulse = true;
    dynamics_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    // Static track pieces never move unless told (Collider::SyncTransform updates its box).
    dynamics_->setForceUpdateAllAabbs(false);
    // A moving body's box in the broadphase reaches a quarter of its size ahead along its way,
    // so a car at speed no longer leaves it (and has Bullet refit the tree and search it for
    // new pairs) every Bullet step. What touches is still worked out from the shapes.
    static_cast<btDbvtBroadphase&>(*broadphase_).setVelocityPrediction(kBoxLead);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive their physics (a World whose backend is replaced) see it gone
    // through their PhysicsWorldRef; their Bullet objects only have to leave this world.
    token_.reset();
    for (RigidBody* body : bodies_) {
        dynamics_->removeRigidBody(body->body_.get());
        body->inWorld_ = false;
    }
    for (Collider* collider : standalone_) dynamics_->removeCollisionObject(collider->object_.get());
}

PhysicsWorld* PhysicsWorld::Current() {
    World* world = World::Current();
    return world ? dynamic_cast<PhysicsWorld*>(world->Physics()) : nullptr;
}

PhysicsWorld& PhysicsWorld::Require() {
    World* world = World::Current();
    if (!world) throw std::logic_error("physics needs a World");
    if (!world->Physics()) world->SetPhysics(std::make_unique<PhysicsWorld>());
    auto* physics = dynamic_cast<PhysicsWorld*>(world->Physics());
    if (!physics) throw std::logic_error("the World runs a physics backend that is not a PhysicsWorld");
    return *physics;
}

void PhysicsWorld::SetSubsteps(int substeps) { substeps_ = std::clamp(substeps, 1, 16); }

void PhysicsWorld::SetCoarseSubsteps(int substeps) { coarseSubsteps_ = std::max(0, substeps); }

int PhysicsWorld::StepSubsteps() const {
    if (fullStepRequired_ || coarseSubsteps_ <= 0) return substeps_;
    return std::min(coarseSubsteps_, substeps_);
}

float PhysicsWorld::SubstepDelta() const { return Clock::kFixedDelta / static_cast<float>(StepSubsteps()); }

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(ToBt(gravity));
    for (RigidBody* body : bodies_) body->ApplyMassAndFlags();
}

void PhysicsWorld::Step(float fixedDelta) {
    Flush();
    const int substeps = StepSubsteps();
    const float substep = fixedDelta / static_cast<float>(substeps);
    for (RigidBody* body : bodies_) body->BeforeStep(substeps);
    for (int i = 0; i < substeps; ++i) {
        for (RigidBody* body : bodies_) body->BeforeSubstep(i, substeps);
        // No interpolation: with maxSubSteps 0 Bullet takes exactly one step of `substep`.
        dynamics_->stepSimulation(substep, 0);
        contacts_.Scan(*dispatcher_);
    }
    for (RigidBody* body : bodies_) body->AfterStep();
    fullStepRequired_ = false;
    ++stepCount_;
    RaiseEvents();
}

void PhysicsWorld::RaiseEvents() {
    for (ContactEvent& event : contacts_.TakeEvents()) {
        SceneObject* a = event.a.Get();
        SceneObject* b = event.b.Get();
        if (!a || !b) continue;
        try {
            switch (event.kind) {
            case ContactEvent::Kind::TriggerEntered:
                a->RaiseTriggerEntered(*b);
                b->RaiseTriggerEntered(*a);
                break;
            case ContactEvent::Kind::TriggerExited:
                a->RaiseTriggerExited(*b);
                b->RaiseTriggerExited(*a);
                break;
            case ContactEvent::Kind::CollisionBegan:
                a->RaiseCollisionBegan(event.forA);
                b->RaiseCollisionBegan(event.forB);
                break;
            }
        } catch (const std::exception& e) {
            Log::Exception("In a contact hook of " + a->Name() + " and " + b->Name() + ": " + e.what());
        }
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float length,
                                                LayerMask layerMask, bool hitTriggers) {
    return RaycastAccepting(origin, direction, length, [&](const PhysicsOwner& owner, int) {
        if (owner.trigger && !hitTriggers) return false;
        return (LayerBit(owner.object->Layer()) & layerMask) != 0;
    });
}

bool PhysicsWorld::AnyRayHits(glm::vec3 origin, std::span<const Ray> rays, LayerMask layerMask) {
    Flush();
    // Each ray as Raycast casts it, and the box round all of them.
    std::vector<Segment> segments;
    segments.reserve(rays.size());
    btVector3 boxMin = ToBt(origin), boxMax = boxMin;
    for (const Ray& ray : rays) {
        const std::optional<Segment> segment = SegmentOf(origin, ray.direction, ray.length);
        if (!segment) continue;
        segments.push_back(*segment);
        boxMin.setMin(segment->to);
        boxMax.setMax(segment->to);
    }
    const btVector3 slack(kRayBoxSlack, kRayBoxSlack, kRayBoxSlack);
    const bool gathered = RayTester::Gather(*dynamics_, boxMin - slack, boxMax + slack, nearby_);
    const RayTester::Filter solid = [layerMask](const btCollisionObject& object, int) {
        const PhysicsOwner* owner = OwnerOf(&object);
        return owner && owner->object && !owner->trigger && (LayerBit(owner->object->Layer()) & layerMask) != 0;
    };
    for (const Segment& s : segments) {
        const auto hit = gathered ? RayTester::ClosestAmong(nearby_, s.from, s.to, solid)
                                  : RayTester::Closest(*dynamics_, s.from, s.to, solid);
        if (hit) return true;
    }
    return false;
}

std::optional<RaycastHit> PhysicsWorld::RaycastScenery(glm::vec3 origin, glm::vec3 direction, float length,
                                                       const SceneObject* ignore) {
    return RaycastAccepting(origin, direction, length,
                            [ignore](const PhysicsOwner& owner, int group) { return IsScenery(owner, group, ignore); });
}

bool PhysicsWorld::SceneryOverlaps(glm::vec3 center, float radius, const SceneObject* ignore) {
    Flush();
    btSphereShape sphere(std::max(radius, kSmallestProbe));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SceneryContact contact(ignore);
    dynamics_->contactTest(&probe, contact);
    return contact.touched;
}

std::optional<RaycastHit> PhysicsWorld::RaycastAccepting(
    glm::vec3 origin, glm::vec3 direction, float length,
    const std::function<bool(const PhysicsOwner&, int group)>& accept) {
    const std::optional<Segment> segment = SegmentOf(origin, direction, length);
    if (!segment) return std::nullopt;
    Flush();
    auto found = RayTester::Closest(*dynamics_, segment->from, segment->to, [&](const btCollisionObject& object, int group) {
        const PhysicsOwner* owner = OwnerOf(&object);
        return owner && owner->object && accept(*owner, group);
    });
    if (!found) return std::nullopt;

    const PhysicsOwner* owner = OwnerOf(found->object);
    RaycastHit hit;
    hit.point = ToGlm(found->point);
    hit.normal = ToGlm(found->normal);
    hit.distance = found->fraction * segment->reach;
    hit.object = owner->object;
    hit.body = owner->body;
    hit.collider = owner->collider;
    return hit;
}

SceneObject* PhysicsWorld::EnterNearestTrigger(SceneObject& visitor, std::string_view tag) {
    Flush();
    RigidBody* body = visitor.GetComponentInParent<RigidBody>();
    SceneObject& self = body ? body->Obj() : visitor;
    const glm::vec3 from = self.Position();
    Collider* nearest = nullptr;
    float best = 0.0f;
    for (Collider* collider : standalone_) {
        if (!collider->isTrigger || !collider->Obj().CompareTag(tag)) continue;
        const float d = glm::length(collider->WorldCenter() - from);
        if (!nearest || d < best) {
            nearest = collider;
            best = d;
        }
    }
    if (!nearest) return nullptr;
    SceneObject& volume = nearest->Obj();
    volume.RaiseTriggerEntered(self);
    self.RaiseTriggerEntered(volume);
    return &volume;
}

void PhysicsWorld::Flush() {
    // Building one may queue another (a collider that finds its body), so drain in rounds.
    while (!pendingBodies_.empty() || !pendingColliders_.empty()) {
        auto bodies = std::exchange(pendingBodies_, {});
        for (auto& weak : bodies)
            if (RigidBody* body = weak.Get()) body->Build();
        auto colliders = std::exchange(pendingColliders_, {});
        for (auto& weak : colliders)
            if (Collider* collider = weak.Get()) collider->Build(*this);
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::Native() { return *dynamics_; }

void PhysicsWorld::AddAction(btActionInterface& action) { dynamics_->addAction(&action); }
void PhysicsWorld::RemoveAction(btActionInterface& action) { dynamics_->removeAction(&action); }

void PhysicsWorld::Enqueue(Collider& collider) { pendingColliders_.emplace_back(&collider); }
void PhysicsWorld::Enqueue(RigidBody& body) { pendingBodies_.emplace_back(&body); }

void PhysicsWorld::AddStandalone(Collider& collider, btCollisionObject& object) {
    const int group = collider.isTrigger ? PhysicsGroup::kTrigger : PhysicsGroup::kStatic;
    const int mask = collider.isTrigger ? PhysicsGroup::kTriggerMask : PhysicsGroup::kStaticMask;
    // Asleep, as Bullet keeps its own static bodies, and left out of the world's walks over
    // its objects every step (which, for a track of hundreds of pieces, is most of a step's
    // work).
    dynamics_->AddFixed(object, group, mask);
    standalone_.push_back(&collider);
}

void PhysicsWorld::RemoveStandalone(Collider& collider, btCollisionObject& object) {
    dynamics_->removeCollisionObject(&object);
    EraseOne(standalone_, &collider);
    Forget(collider.owner_);
}

void PhysicsWorld::AddBody(RigidBody& body) {
    dynamics_->addRigidBody(body.body_.get(), body.Group(), body.Mask());
    bodies_.push_back(&body);
    body.inWorld_ = true;
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    if (!body.inWorld_) return;
    dynamics_->removeRigidBody(body.body_.get());
    EraseOne(bodies_, &body);
    body.inWorld_ = false;
    Forget(body.owner_);
}

void PhysicsWorld::ReinsertBody(RigidBody& body) {
    // New groups or a new shape: Bullet takes them on re-adding. The contact pairs stay, so a
    // body switched to kinematic inside a trigger does not leave and enter it again.
    dynamics_->removeRigidBody(body.body_.get());
    dynamics_->addRigidBody(body.body_.get(), body.Group(), body.Mask());
}

void PhysicsWorld::Forget(const PhysicsOwner& owner) { contacts_.Forget(owner.id); }

}  // namespace rr
