#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace rr {

// Bullet's discrete world with less work per step for a track of many still pieces.
//
// Bullet walks every collision object several times a step (kinematic state, bounding
// boxes, simulation islands), although static pieces that sleep take no part in any of it.
// Objects added with AddFixed (static, asleep, and kept so: the track's colliders and
// trigger volumes) are left out of those walks; everything else (bodies and any other
// object) is walked in the world's own order, so each step does exactly what Bullet's own
// would.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);

    // A static object that never moves by itself and is never woken: it sleeps from here on.
    void AddFixed(btCollisionObject& object, int group, int mask);

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

    // Gives a moving object a broadphase box that holds it wherever it goes, and leaves the
    // box alone from then on (until the object leaves the world).
    void SetFixedBox(btCollisionObject& object, const btVector3& boxMin, const btVector3& boxMax);
    bool HasFixedBox(const btCollisionObject& object) const;
    // Its box follows it again from the next step.
    void DropFixedBox(const btCollisionObject& object) { std::erase(boxed_, &object); }
    // The box that holds `shape`, its centre `offset` from an object's origin, wherever on
    // the segment from `from` to `to` the object stands and however it is turned.
    static void SweptBox(const btCollisionShape& shape, btScalar offset, const btVector3& from, const btVector3& to,
                         btVector3& boxMin, btVector3& boxMax);

    // The objects that are not fixed, in the order of the world's object array.
    const std::vector<btCollisionObject*>& Walked();

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    void Forget(btCollisionObject* object);

    std::vector<btCollisionObject*> walked_;
    std::vector<const btCollisionObject*> boxed_;  // a handful: the moving obstacles
    bool walkedInOrder_ = true;
};

}  // namespace rr
