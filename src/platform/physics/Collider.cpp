/*
 * Gives a collider its own Bullet object when it stands alone, and otherwise has the rigid body
 * above it rebuild its shape. Enabling only queues a standalone collider; the physics world later
 * calls Build, which makes shape and object and adds them, and Release takes them out again. The
 * world is held through a reference that may come back empty, so it is checked before use.
 */
#include "platform/physics/Collider.hpp"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/physics/DynamicsWorld.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"

namespace rr {
namespace {

// MakeShape leaves the center out, so it goes into the pose here.
btTransform PoseOf(const SceneObject& object, glm::vec3 center) {
    const glm::vec3 p = object.TransformPoint(center);
    const glm::quat q = object.Rotation();
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace

Collider::~Collider() = default;

void Collider::OnEnabled() {
    if (AttachedBody()) {
        NotifyBody();
        return;
    }
    PhysicsWorld& world = PhysicsWorld::Require();
    world_ = world.Ref();
    world.Enqueue(*this);
}

void Collider::OnDisabled() {
    Release();
    NotifyBody();
}

void Collider::OnDestroyed() {
    Release();
    NotifyBody();
}

void Collider::Refresh() {
    if (!IsActiveAndEnabled()) return;
    OnEnabled();
}

void Collider::Build(PhysicsWorld& world) {
    if (!IsActiveAndEnabled()) return;
    // Time passes between queueing and building, so the enabled state and the body are looked up
    // again.
    if (AttachedBody()) {
        NotifyBody();
        return;
    }
    Release();
    shape_ = MakeShape();
    if (isTrigger) {
        object_ = std::make_unique<btCollisionObject>();
        object_->setCollisionFlags(object_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                   btCollisionObject::CF_STATIC_OBJECT);
    } else {
        // Zero mass makes the body static; without a motion state its pose comes from
        // setWorldTransform below.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape_.get());
        info.m_friction = friction;
        info.m_restitution = restitution;
        object_ = std::make_unique<btRigidBody>(info);
    }
    object_->setCollisionShape(shape_.get());
    object_->setWorldTransform(PoseOf(Obj(), center));
    sweptBox_ = false;
    owner_ = PhysicsOwner{world.NextOwnerId(), &Obj(), nullptr, this, isTrigger};
    // Bullet keeps this raw pointer to a member, and ContactTracker reads the owner through it.
    object_->setUserPointer(&owner_);
    world_ = world.Ref();
    world.AddStandalone(*this, *object_);
}

void Collider::Release() {
    if (!object_) return;
    if (PhysicsWorld* world = world_.Get()) world->RemoveStandalone(*this, *object_);
    // The object must leave the world before it is freed, and it goes before the shape it points
    // to.
    object_.reset();
    shape_.reset();
}

void Collider::SyncTransform() {
    if (!object_) return;
    object_->setWorldTransform(PoseOf(Obj(), center));
    // The exact box computed below replaces a swept one, so the next SyncTransformAlong has to
    // make it again.
    sweptBox_ = false;
    if (PhysicsWorld* world = world_.Get()) world->Native().updateSingleAabb(object_.get());
}

void Collider::SyncTransformAlong(glm::vec3 from, glm::vec3 to) {
    if (!object_) return;
    object_->setWorldTransform(PoseOf(Obj(), center));
    // Later calls ignore from and to; a different segment needs SyncTransform or a rebuild first.
    if (sweptBox_) return;
    PhysicsWorld* world = world_.Get();
    if (!world) return;
    btVector3 lo, hi;
    // The object may turn any way, so the center counts by its distance alone.
    DynamicsWorld::SweptBox(*shape_, glm::length(center), ToBt(from), ToBt(to), lo, hi);
    world->Native().getBroadphase()->setAabb(object_->getBroadphaseHandle(), lo, hi, world->Native().getDispatcher());
    sweptBox_ = true;
}

void Collider::NotifyBody() {
    if (RigidBody* body = AttachedBody()) body->RebuildShape();
}

RigidBody* Collider::AttachedBody() const { return isTrigger ? nullptr : Obj().GetComponentInParent<RigidBody>(); }

glm::vec3 Collider::WorldCenter() const { return Obj().TransformPoint(center); }

}  // namespace rr
