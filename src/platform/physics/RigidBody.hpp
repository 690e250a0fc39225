#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/physics/PhysicsOwner.hpp"
#include "platform/physics/PhysicsWorldRef.hpp"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace rr {

class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, over the next physics step
    Acceleration,    // m/s², over the next physics step, whatever the mass
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// Axes a body may not move along or turn about (world axes), combined as bits.
enum RigidBodyConstraint : std::uint32_t {
    kConstraintNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A body the physics moves, made of the colliders on its object and its descendants (down
// to any descendant with a body of its own). A dynamic body writes its object's position
// and rotation after every step; a kinematic body follows its object. Setting the object's
// transform from outside teleports the body (velocity kept for a dynamic one).
class RigidBody : public Component {
public:
    explicit RigidBody(float mass = 1.0f);
    ~RigidBody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    std::uint32_t Constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t constraints);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    // In the object's frame; the body turns about it.
    glm::vec3 CenterOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(glm::vec3 local);
    glm::vec3 WorldCenterOfMass() const;
    // A body that may sleep stops being simulated after resting a while (a touch wakes it).
    void SetSleepingAllowed(bool allowed);
    bool IsSleeping() const;
    void WakeUp();

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 velocity);
    glm::vec3 PointVelocity(glm::vec3 worldPoint) const;
    // The velocity at the start of the last Bullet step (what a collision's speed is taken from).
    glm::vec3 VelocityBeforeStep() const { return velocityBeforeStep_; }

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(glm::vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Teleports the body and its object.
    void SetPosition(glm::vec3 position);
    void SetRotation(glm::quat rotation);
    // A kinematic body sweeps there over the next step, pushing what it meets; a dynamic
    // one is teleported.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);
    // For a kinematic body whose object only ever stands on the segment from `from` to `to`
    // (turned any way about itself): its broadphase box is made to cover the whole way, so
    // its sweeps after that cost Bullet no tree work. Kept until it is rebuilt or re-added.
    void KeepBoxAlong(glm::vec3 from, glm::vec3 to);

    // The Bullet body, built now if it was not yet. Stays the same object for the life of
    // this component, so others (a raycast vehicle) may keep it.
    btRigidBody& Native();
    bool InWorld() const { return inWorld_; }
    // After colliders of this body were changed at runtime (adding or removing them is noticed).
    void RebuildShape();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    PhysicsWorld& Physics();
    void EnsureBody();
    void Build();
    void BuildShape();
    void ApplyMassAndFlags();
    void TeleportToObject(bool keepVelocity);
    void BeforeStep(int substeps);
    void BeforeSubstep(int index, int substeps);
    void AfterStep();
    void ReadObjectPose(glm::vec3& position, glm::quat& rotation) const;
    void WriteObjectPose();
    void Activate();
    int Group() const;
    int Mask() const;

    float mass_;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool sleepingAllowed_ = true;
    std::uint32_t constraints_ = kConstraintNone;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    glm::vec3 centerOfMass_{0.0f};
    float friction_ = 0.8f;
    float restitution_ = 0.0f;

    PhysicsWorldRef world_;
    bool inWorld_ = false;
    bool shapeDirty_ = true;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes_;
    PhysicsOwner owner_;

    glm::vec3 pendingForce_{0.0f};
    glm::vec3 pendingTorque_{0.0f};
    std::optional<glm::vec3> moveTarget_;
    std::optional<glm::quat> rotateTarget_;
    glm::vec3 sweepFromPosition_{0.0f};
    glm::quat sweepFromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocityBeforeStep_{0.0f};
};

}  // namespace rr
