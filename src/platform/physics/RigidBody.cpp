/*
 * Keeps a Bullet rigid body in step with its scene object. Build gathers the colliders into one
 * compound shape centred on the centre of mass, applies the settings and hands the body to the
 * world. Around a step, BeforeStep teleports the body if the object was moved since the last sync,
 * BeforeSubstep feeds in pending forces or a slice of a kinematic sweep, and AfterStep writes the
 * object's pose and clears what was pending. They must run in that order, since the later ones use
 * the sweep start that BeforeStep saves. Settings changed before a Bullet body exists are stored,
 * and EnsureBody applies them.
 */
#include "platform/physics/RigidBody.hpp"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.hpp"

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/DynamicsWorld.hpp"
#include "platform/physics/PhysicsLayers.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace rr {
namespace {


// Drag as a fraction of velocity lost per second (v' = v / (1 + drag·dt)), turned into
// Bullet's damping, which keeps (1 - d)^t of the velocity after t seconds.
float ToBulletDamping(float drag) { return drag <= 0.0f ? 0.0f : 1.0f - std::exp(-drag); }

btVector3 Factor(std::uint32_t constraints, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return {(constraints & x) ? 0.0f : 1.0f, (constraints & y) ? 0.0f : 1.0f, (constraints & z) ? 0.0f : 1.0f};
}

// Used for a body with no colliders, so Bullet still gets a sane inertia.
constexpr float kBareRadius = 0.25f;

}  // namespace

// Zero, negative and NaN masses become 1, because Bullet treats a mass of zero as a body that
// forces cannot move.
RigidBody::RigidBody(float mass) : mass_(mass > 0.0f ? mass : 1.0f) {}

RigidBody::~RigidBody() {
    // Bullet keeps plain pointers, so the body must leave the world before the members that own it
    // are freed. Asking world_ directly avoids fetching a world during teardown.
    if (PhysicsWorld* world = world_.Get()) world->RemoveBody(*this);
}

PhysicsWorld& RigidBody::Physics() {
    PhysicsWorld* world = world_.Get();
    if (!world) {
        world = &PhysicsWorld::Require();
        world_ = world->Ref();
    }
    return *world;
}

void RigidBody::OnEnabled() { Physics().Enqueue(*this); }

void RigidBody::OnDisabled() {
    if (PhysicsWorld* world = world_.Get()) world->RemoveBody(*this);
}

void RigidBody::OnDestroyed() { OnDisabled(); }

void RigidBody::RebuildShape() {
    shapeDirty_ = true;
    if (IsActiveAndEnabled()) Physics().Enqueue(*this);
}

// The shape must come before the mass, because the inertia is computed from the child shapes.
// Bullet is given the address of owner_, which lives as long as this component.
void RigidBody::EnsureBody() {
    if (body_) return;
    compound_ = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get());
    body_ = std::make_unique<btRigidBody>(info);
    owner_ = PhysicsOwner{Physics().NextOwnerId(), &Obj(), this, nullptr, false};
    body_->setUserPointer(&owner_);
    BuildShape();
    ApplyMassAndFlags();
    TeleportToObject(false);
}

void RigidBody::Build() {
    if (!IsActiveAndEnabled()) return;
    PhysicsWorld& world = Physics();
    EnsureBody();
    if (inWorld_ && !shapeDirty_) return;  // queued twice
    if (shapeDirty_) {
        BuildShape();
        ApplyMassAndFlags();
    }
    // Velocity is kept, so a speed given to a dynamic body before it joined the world survives.
    TeleportToObject(true);
    if (inWorld_)
        world.ReinsertBody(*this);
    else
        world.AddBody(*this);
}

void RigidBody::BuildShape() {
    shapeDirty_ = false;
    while (compound_->getNumChildShapes() > 0) compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    // The compound holds raw pointers to these shapes, so they are freed only after being detached
    // above.
    childShapes_.clear();

    const SceneObject& self = Obj();
    const glm::vec3 origin = self.Position();
    const glm::quat inverse = glm::inverse(self.Rotation());
    bool first = true;
    for (Collider* collider : self.GetComponentsInChildren<Collider>()) {
        // A descendant with a body of its own claims its colliders, and the AttachedBody test
        // keeps those out of this compound. Triggers add no solid shape.
        if (!collider->IsActiveAndEnabled() || collider->isTrigger || collider->AttachedBody() != this) continue;
        // Child offsets are measured from the centre of mass, which Bullet takes as the body's
        // origin. With the object at (10, 0, 0) unrotated, a collider at (10, 2, 0) and
        // centerOfMass_ (0, 0.5, 0), the child sits at (0, 1.5, 0).
        const glm::vec3 local = inverse * (collider->WorldCenter() - origin) - centerOfMass_;
        const glm::quat turn = inverse * collider->Obj().Rotation();
        childShapes_.push_back(collider->MakeShape());
        compound_->addChildShape(btTransform(ToBt(turn), ToBt(local)), childShapes_.back().get());
        // The compound has one friction and restitution for the whole body, so the first collider
        // found decides; with none, the earlier values stay.
        if (first) {
            friction_ = collider->friction;
            restitution_ = collider->restitution;
            first = false;
        }
    }
    body_->setCollisionShape(compound_.get());
    body_->setFriction(friction_);
    body_->setRestitution(restitution_);
}

void RigidBody::ApplyMassAndFlags() {
    if (!body_) return;
    int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic_) {
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        if (compound_->getNumChildShapes() > 0) {
            compound_->calculateLocalInertia(mass_, inertia);
        } else {
            const float i = 0.4f * mass_ * kBareRadius * kBareRadius;
            inertia = btVector3(i, i, i);
        }
        body_->setMassProps(mass_, inertia);
    }
    // Written after setMassProps, which marks a zero-mass body static; a kinematic body must carry
    // the kinematic flag without the static one.
    body_->setCollisionFlags(flags);
    body_->updateInertiaTensor();

    int bodyFlags = body_->getFlags();
    if (useGravity_) {
        body_->setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(ToBt(world_ ? world_->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f)));
    } else {
        // Without this flag, Bullet overwrites the body's gravity with the world's when the body
        // is added.
        body_->setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    body_->setLinearFactor(Factor(constraints_, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
    body_->setAngularFactor(Factor(constraints_, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
    // A drag of 1 becomes a damping of about 0.632, leaving about 37% of the velocity after a
    // second.
    body_->setDamping(ToBulletDamping(drag_), ToBulletDamping(angularDrag_));
    if (kinematic_ || !sleepingAllowed_)
        body_->forceActivationState(DISABLE_DEACTIVATION);
    else if (body_->getActivationState() == DISABLE_DEACTIVATION)
        body_->forceActivationState(ACTIVE_TAG);
}

int RigidBody::Group() const { return kinematic_ ? PhysicsGroup::kKinematic : PhysicsGroup::kDynamic; }
int RigidBody::Mask() const { return kinematic_ ? PhysicsGroup::kKinematicMask : PhysicsGroup::kDynamicMask; }

void RigidBody::ReadObjectPose(glm::vec3& position, glm::quat& rotation) const {
    position = Obj().Position();
    rotation = Obj().Rotation();
}

void RigidBody::TeleportToObject(bool keepVelocity) {
    glm::vec3 p;
    glm::quat q;
    ReadObjectPose(p, q);
    const btTransform pose(ToBt(q), ToBt(p + q * centerOfMass_));
    body_->setWorldTransform(pose);
    // The interpolation pose moves too: Bullet derives a kinematic body's velocity from the gap
    // between the two, and a teleport must not read as a fast push.
    body_->setInterpolationWorldTransform(pose);
    if (!keepVelocity || kinematic_) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    body_->setInterpolationLinearVelocity(body_->getLinearVelocity());
    body_->setInterpolationAngularVelocity(body_->getAngularVelocity());
    syncedPosition_ = p;
    syncedRotation_ = q;
}

void RigidBody::BeforeStep(int /*substeps*/) {
    glm::vec3 p;
    glm::quat q;
    ReadObjectPose(p, q);
    // Saved before the teleport below, which overwrites the synced pose. A sweep therefore starts
    // from the pose last synced with the object.
    sweepFromPosition_ = syncedPosition_;
    sweepFromRotation_ = syncedRotation_;
    const bool moved = p != syncedPosition_ || q != syncedRotation_;
    if (kinematic_ && (moveTarget_ || rotateTarget_)) return;  // swept in the substeps
    if (moved) {
        TeleportToObject(true);
        Activate();
    }
}

void RigidBody::BeforeSubstep(int index, int substeps) {
    velocityBeforeStep_ = ToGlm(body_->getLinearVelocity());
    if (kinematic_) {
        if (!moveTarget_ && !rotateTarget_) return;
        // With 4 substeps t runs 0.25, 0.5, 0.75, 1, so the last one lands on the target. If only
        // a position or only a rotation was asked for, the other stays at the sweep's start.
        const float t = static_cast<float>(index + 1) / static_cast<float>(substeps);
        const glm::vec3 p = glm::mix(sweepFromPosition_, moveTarget_.value_or(sweepFromPosition_), t);
        const glm::quat q = glm::slerp(sweepFromRotation_, rotateTarget_.value_or(sweepFromRotation_), t);
        // Only the world transform: Bullet takes the kinematic velocity from the difference.
        body_->setWorldTransform(btTransform(ToBt(q), ToBt(p + q * centerOfMass_)));
        return;
    }
    if (pendingForce_ != glm::vec3(0.0f)) body_->applyCentralForce(ToBt(pendingForce_));
    if (pendingTorque_ != glm::vec3(0.0f)) body_->applyTorque(ToBt(pendingTorque_));
}

void RigidBody::AfterStep() {
    pendingForce_ = glm::vec3(0.0f);
    pendingTorque_ = glm::vec3(0.0f);
    if (kinematic_) {
        if (!moveTarget_ && !rotateTarget_) return;
        Obj().SetPositionAndRotation(moveTarget_.value_or(sweepFromPosition_), rotateTarget_.value_or(sweepFromRotation_));
        moveTarget_.reset();
        rotateTarget_.reset();
        ReadObjectPose(syncedPosition_, syncedRotation_);
        return;
    }
    WriteObjectPose();
}

void RigidBody::WriteObjectPose() {
    const btTransform& pose = body_->getWorldTransform();
    const glm::quat q = ToGlm(pose.getRotation());
    // Undoes the offset that TeleportToObject adds: unrotated, with Bullet's origin at y = 3 and
    // centerOfMass_ y = 0.5, the object goes to y = 2.5.
    Obj().SetPositionAndRotation(ToGlm(pose.getOrigin()) - q * centerOfMass_, q);
    // What the object reads back, so the next step can tell whether someone moved it.
    ReadObjectPose(syncedPosition_, syncedRotation_);
}

void RigidBody::Activate() {
    if (body_ && !kinematic_) body_->activate(true);
}

// ---- settings ------------------------------------------------------------------------

void RigidBody::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("RigidBody on " + Obj().Path() + ": mass must be above 0, got " + std::to_string(mass) +
                   "; it stays " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
    ApplyMassAndFlags();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    moveTarget_.reset();
    rotateTarget_.reset();
    if (!body_) return;
    ApplyMassAndFlags();
    TeleportToObject(false);
    // Bullet takes a body's group and mask when it is added, and both depend on kinematic_, so a
    // body already in the world is put in again.
    if (inWorld_) Physics().ReinsertBody(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    ApplyMassAndFlags();
    Activate();
}

void RigidBody::SetConstraints(std::uint32_t constraints) {
    constraints_ = constraints & kFreezeAll;
    ApplyMassAndFlags();
}

void RigidBody::SetDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    ApplyMassAndFlags();
}

void RigidBody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(0.0f, angularDrag);
    ApplyMassAndFlags();
}

void RigidBody::SetCenterOfMass(glm::vec3 local) {
    centerOfMass_ = local;
    if (!body_) return;
    // The fixed box was sized with the old centre of mass, so it is dropped before the change;
    // KeepBoxAlong can set a new one.
    if (inWorld_) Physics().dynamics_->DropFixedBox(*body_);
    BuildShape();
    ApplyMassAndFlags();
    TeleportToObject(true);
}

glm::vec3 RigidBody::WorldCenterOfMass() const { return Obj().TransformPoint(centerOfMass_); }

void RigidBody::SetSleepingAllowed(bool allowed) {
    sleepingAllowed_ = allowed;
    ApplyMassAndFlags();
}

bool RigidBody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::WakeUp() { Activate(); }

// ---- motion --------------------------------------------------------------------------

glm::vec3 RigidBody::Velocity() const { return body_ ? ToGlm(body_->getLinearVelocity()) : glm::vec3(0.0f); }

void RigidBody::SetVelocity(glm::vec3 velocity) {
    if (kinematic_) return;
    Native().setLinearVelocity(ToBt(velocity));
    Activate();
}

glm::vec3 RigidBody::AngularVelocity() const {
    return body_ ? ToGlm(body_->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(glm::vec3 velocity) {
    if (kinematic_) return;
    Native().setAngularVelocity(ToBt(velocity));
    Activate();
}

glm::vec3 RigidBody::PointVelocity(glm::vec3 worldPoint) const {
    if (!body_) return glm::vec3(0.0f);
    // The offset is in world axes, despite the Bullet method's name, and the result is v + w x r:
    // v (1, 0, 0), w (0, 2, 0) and r (0, 0, 3) give (7, 0, 0).
    return ToGlm(body_->getVelocityInLocalPoint(ToBt(worldPoint - WorldCenterOfMass())));
}

// Force and Acceleration pile up in pendingForce_ and act through the next step; the impulse modes
// change the velocity at once. For mass 2, a VelocityChange of 3 is an impulse of 6.
void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody& body = Native();
    switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingForce_ += force * mass_; break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body.applyCentralImpulse(ToBt(force * mass_)); break;
    }
    Activate();
}

void RigidBody::AddRelativeForce(glm::vec3 localForce, ForceMode mode) {
    AddForce(Obj().Rotation() * localForce, mode);
}

void RigidBody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    if (kinematic_) return;
    const glm::vec3 arm = worldPoint - WorldCenterOfMass();
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
        const glm::vec3 f = mode == ForceMode::Force ? force : force * mass_;
        pendingForce_ += f;
        // A force of (0, 0, 10) at arm (2, 0, 0) adds torque (0, -20, 0); for impulses Bullet
        // works out the turn from the arm itself.
        pendingTorque_ += glm::cross(arm, f);
        break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
        const glm::vec3 j = mode == ForceMode::Impulse ? force : force * mass_;
        Native().applyImpulse(ToBt(j), ToBt(arm));
        break;
    }
    }
    Activate();
}

void RigidBody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody& body = Native();
    auto timesInertia = [&body](glm::vec3 v) {
        // I_world · v, from the diagonal local inertia turned into world axes.
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        const btVector3 inv = body.getInvInertiaDiagLocal();
        btVector3 local = basis.transpose() * ToBt(v);
        // Dividing by the inverse multiplies by the inertia: 3 over 0.5 is 6. An axis with zero
        // inverse inertia cannot be turned, so it gets no torque.
        for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0.0f ? local[i] / inv[i] : 0.0f;
        return ToGlm(basis * local);
    };
    switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingTorque_ += timesInertia(torque); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: body.applyTorqueImpulse(ToBt(timesInertia(torque))); break;
    }
    Activate();
}

glm::vec3 RigidBody::Position() const { return Obj().Position(); }
glm::quat RigidBody::Rotation() const { return Obj().Rotation(); }

void RigidBody::SetPosition(glm::vec3 position) {
    Obj().SetPosition(position);
    if (body_) TeleportToObject(true);
}

void RigidBody::SetRotation(glm::quat rotation) {
    Obj().SetRotation(rotation);
    if (body_) TeleportToObject(true);
}

void RigidBody::KeepBoxAlong(glm::vec3 from, glm::vec3 to) {
    if (!kinematic_ || !body_ || !inWorld_) return;
    DynamicsWorld& dynamics = *Physics().dynamics_;
    if (dynamics.HasFixedBox(*body_)) return;
    btVector3 lo, hi;
    // The length of the offset is passed, not the vector, because the object may turn any way and
    // carry its centre of mass around its origin.
    DynamicsWorld::SweptBox(*body_->getCollisionShape(), glm::length(centerOfMass_), ToBt(from), ToBt(to), lo, hi);
    dynamics.SetFixedBox(*body_, lo, hi);
}

// A kinematic move is only noted here, so the last call before a step wins; BeforeSubstep sweeps
// it and AfterStep clears it.
void RigidBody::MovePosition(glm::vec3 position) {
    if (kinematic_ && body_)
        moveTarget_ = position;
    else
        SetPosition(position);
}

void RigidBody::MoveRotation(glm::quat rotation) {
    if (kinematic_ && body_)
        rotateTarget_ = glm::normalize(rotation);
    else
        SetRotation(rotation);
}

// Builds the body if needed but does not add it to the world; that is left to Build.
btRigidBody& RigidBody::Native() {
    EnsureBody();
    return *body_;
}

}  // namespace rr
