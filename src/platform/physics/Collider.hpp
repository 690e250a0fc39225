#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/physics/PhysicsOwner.hpp"
#include "platform/physics/PhysicsWorldRef.hpp"

class btCollisionObject;
class btCollisionShape;

namespace rr {

class PhysicsWorld;
class RigidBody;

// The base of collision shapes. A collider on an object with a RigidBody (or under one) is
// part of that body; any other collider is static track geometry, or a trigger volume when
// isTrigger is set. Fields are read when the collider is built, at the next physics step or
// ray cast after it is enabled; call Refresh() after changing them later.
//
// Static colliders stay where they were built: call SyncTransform() after moving one.
// Colliders do not scale with their object; sizes are in metres.
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // offset of the shape in the object's frame
    float friction = 0.8f;
    float restitution = 0.0f;

    ~Collider() override;

    // The shape in the collider's own frame (center not applied).
    virtual std::unique_ptr<btCollisionShape> MakeShape() const = 0;

    void Refresh();
    void SyncTransform();
    // SyncTransform for a static collider whose object only ever stands on the segment from
    // `from` to `to` (turned any way about itself): its broadphase box is made once to cover
    // the whole way, so each move after that only sets its pose.
    void SyncTransformAlong(glm::vec3 from, glm::vec3 to);
    // The body this collider belongs to, or nullptr for static geometry and triggers.
    RigidBody* AttachedBody() const;
    glm::vec3 WorldCenter() const;
    bool IsBuilt() const { return object_ != nullptr; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class PhysicsWorld;

    // Standalone colliders only.
    void Build(PhysicsWorld& world);
    void Release();
    void NotifyBody();

    PhysicsWorldRef world_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    PhysicsOwner owner_;
    bool sweptBox_ = false;  // the broadphase holds the box of SyncTransformAlong's way
};

}  // namespace rr
