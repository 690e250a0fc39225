/*
 * Runs Bullet's discrete world while leaving objects added through AddFixed out of its per-step
 * loops. Everything else goes into the walked list, which the replaced island manager, updateAabbs
 * and saveKinematicState go through instead of Bullet's full object array. Removing an object
 * reorders that array, so Forget marks the list as unsorted and Walked sorts it at the next use. A
 * second list names objects whose broadphase box was set by hand and is not to be recomputed.
 */
#include "platform/physics/DynamicsWorld.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <new>

namespace rr {
namespace {

// Bullet's island bookkeeping over the walked objects only. A fixed object is static, so
// Bullet would give it the island tag -1 and the companion id -2 every step, and it keeps
// its hit fraction of 1: AddFixed sets those once.
class WalkedIslandManager : public btSimulationIslandManager {
public:
    explicit WalkedIslandManager(DynamicsWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
        // Tags number the objects that are neither static nor kinematic: static A, then dynamic B
        // and C, gives B 0 and C 1. storeIslandActivationState has to count in the same order, as
        // its index names the same union-find element.
        int index = 0;
        for (btCollisionObject* object : world_.Walked()) {
            if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
            object->setCompanionId(-1);
            object->setHitFraction(btScalar(1));
        }
        // The elements must exist, one for each tag, before findUnions joins touching objects by
        // tag.
        initUnionFind(index);
        findUnions(dispatcher, colWorld);
    }

    void storeIslandActivationState(btCollisionWorld* /*colWorld*/) override {
        int index = 0;
        for (btCollisionObject* object : world_.Walked()) {
            if (object->isStaticOrKinematicObject()) {
                object->setIslandTag(-1);
                object->setCompanionId(-2);
                continue;
            }
            object->setIslandTag(getUnionFind().find(index));
            // Bullet uses m_sz to find the object in its full array when it gathers islands, so
            // this is the world index: the first dynamic body after 500 fixed objects has element
            // 0 but stores 500.
            getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
            object->setCompanionId(-1);
            ++index;
        }
    }

private:
    DynamicsWorld& world_;
};

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The base made its own island manager and frees whatever it owns the same way.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    // The base's destructor releases the manager with btAlignedFree, so the memory has to come
    // from btAlignedAlloc.
    void* memory = btAlignedAlloc(sizeof(WalkedIslandManager), 16);
    m_islandManager = new (memory) WalkedIslandManager(*this);
    m_ownsIslandManager = true;
}

void DynamicsWorld::AddFixed(btCollisionObject& object, int group, int mask) {
    // Naming the base class skips the override below, which would put the object on the walked
    // list.
    btDiscreteDynamicsWorld::addCollisionObject(&object, group, mask);
    object.setActivationState(ISLAND_SLEEPING);
    object.setIslandTag(-1);
    object.setCompanionId(-2);
    object.setHitFraction(btScalar(1));
}

// Bullet's addRigidBody comes through here too, so bodies added that way are walked. A new object
// takes the last world index, so appending keeps a sorted list sorted.
void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    walked_.push_back(object);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    Forget(object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

// Bullet's removeRigidBody does not call the virtual removeCollisionObject, so it needs its own
// Forget. A body removed through removeCollisionObject passes both, and the second finds nothing
// to erase.
void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    Forget(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

// The object must already be in the world, as only then does it have a broadphase handle;
// otherwise nothing happens. A repeated call replaces the box without listing the object twice.
void DynamicsWorld::SetFixedBox(btCollisionObject& object, const btVector3& boxMin, const btVector3& boxMax) {
    if (!object.getBroadphaseHandle()) return;
    getBroadphase()->setAabb(object.getBroadphaseHandle(), boxMin, boxMax, getDispatcher());
    if (!HasFixedBox(object)) boxed_.push_back(&object);
}

void DynamicsWorld::SweptBox(const btCollisionShape& shape, btScalar offset, const btVector3& from,
                             const btVector3& to, btVector3& boxMin, btVector3& boxMax) {
    btVector3 sphereCenter;
    btScalar radius = 0.0f;
    shape.getBoundingSphere(sphereCenter, radius);
    // Adds up the farthest the shape can reach from its object in any rotation. An offset of 1, a
    // centred radius of 0.5 and a threshold of 0.02 reach 1.52, so a way from x = 0 to 10 gets a
    // box from -1.52 to 11.52.
    const btScalar reach = offset + sphereCenter.length() + radius + gContactBreakingThreshold;
    const btVector3 slack(reach, reach, reach);
    boxMin = from;
    boxMin.setMin(to);
    boxMin -= slack;
    boxMax = from;
    boxMax.setMax(to);
    boxMax += slack;
}

bool DynamicsWorld::HasFixedBox(const btCollisionObject& object) const {
    return std::find(boxed_.begin(), boxed_.end(), &object) != boxed_.end();
}

void DynamicsWorld::Forget(btCollisionObject* object) {
    std::erase(walked_, object);
    std::erase(boxed_, object);
    // Bullet fills a removed object's slot with its last object.
    walkedInOrder_ = false;
}

// Keeps Bullet's own array order, which decides the island tags. With A, B, C, D in the world,
// removing B moves D into its slot, so the order becomes A, D, C.
const std::vector<btCollisionObject*>& DynamicsWorld::Walked() {
    if (!walkedInOrder_) {
        std::sort(walked_.begin(), walked_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        walkedInOrder_ = true;
    }
    return walked_;
}

void DynamicsWorld::updateAabbs() {
    // This flag makes the base recompute the boxes of all objects, so those from SetFixedBox last
    // only while it is off.
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // Only awake objects are updated, and a fixed one never wakes.
    for (btCollisionObject* object : Walked())
        if (object->isActive() && (boxed_.empty() || !HasFixedBox(*object))) updateSingleAabb(object);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    // Kinematic bodies work out their velocity from the pose they had before the step.
    for (btCollisionObject* object : Walked()) {
        // The upcast gives null for plain collision objects such as triggers, which have no
        // velocity to work out.
        btRigidBody* body = btRigidBody::upcast(object);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

}  // namespace rr
