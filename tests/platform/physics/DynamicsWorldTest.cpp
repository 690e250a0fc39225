/*
 * Plays one scripted scene twice, once on Bullet's own world and once on DynamicsWorld, and
 * demands identical results. Rig builds the world and owns what is in it, Play moves and swaps
 * objects at set frames while noting the collision pairs after each step, and SameBits compares
 * the final transforms. Nothing in the script may depend on which world runs it, apart from how
 * Rig adds fixed pieces.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/DynamicsWorld.hpp"

using namespace rr;

namespace {

// One Bullet world and everything in it. The same script runs on Bullet's own world and on
// ours, which leaves the fixed pieces out of its walks; both must end bit for bit alike.
struct Rig {
    // Members are destroyed in reverse order, so objects and shapes go first, then the world, then
    // the solver, broadphase, dispatcher and configuration it was built on. Reordering these would
    // leave the world pointing at destroyed parts.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    // The one operation that differs between the two worlds.
    std::function<void(btCollisionObject&)> addFixed;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit Rig(bool ours) {
        if (ours) {
            auto* own = new DynamicsWorld(&dispatcher, &broadphase, &solver, &config);
            world.reset(own);
            // The captured pointer is not an owner; the world member is. Group 2 and mask 1 are
            // the same as on the Bullet side.
            addFixed = [own](btCollisionObject& o) { own->AddFixed(o, 2, 1); };
        } else {
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
            addFixed = [this](btCollisionObject& o) {
                world->addCollisionObject(&o, 2, 1);
                // Bullet's addRigidBody puts static bodies to sleep itself, but addCollisionObject
                // doesn't, so it is done here by hand.
                o.setActivationState(ISLAND_SLEEPING);
            };
        }
        // Bullet then refreshes the bounding boxes of active objects only, which lets sleeping
        // ones keep the box they had.
        world->setForceUpdateAllAabbs(false);
        world->setGravity(btVector3(0, -9.81f, 0));
    }

    ~Rig() {
        // Runs before the members go, while the objects still exist. Removal fills the hole with
        // the last object, so walking from the back skips none.
        for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
            world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    }

    // Bullet's objects keep a bare pointer to their shape, so the rig holds the shape for as long
    // as they live.
    btBoxShape& Box(btVector3 half) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        return static_cast<btBoxShape&>(*shapes.back());
    }

    btCollisionObject& Fixed(btVector3 half, btVector3 at, bool trigger = false) {
        btBoxShape& shape = Box(half);
        std::unique_ptr<btCollisionObject> object;
        if (trigger) {
            object = std::make_unique<btCollisionObject>();
            // Overlaps with a trigger are still paired, but it pushes nothing.
            object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
            object->setCollisionShape(&shape);
        } else {
            object = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &shape));
        }
        // The pose must be set before the object is added, because Bullet works out its first
        // bounding box on adding.
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // The index is the object's place in creation order, the same in both runs, which gives
        // Pairs a name that can be compared between them.
        object->setUserIndex(static_cast<int>(objects.size()));
        addFixed(*object);
        objects.push_back(std::move(object));
        return *objects.back();
    }

    btRigidBody& Body(btScalar mass, btVector3 half, btVector3 at, btQuaternion turn = btQuaternion::getIdentity()) {
        btBoxShape& shape = Box(half);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia));
        body->setWorldTransform(btTransform(turn, at));
        body->setUserIndex(static_cast<int>(objects.size()));
        btRigidBody& ref = *body;
        // Two objects pair only when each one's mask admits the other's group. A body with mass is
        // in group 1 and meets groups 1, 2, 4 and 32; a massless one is in group 4 and meets 1 and
        // 32. The pusher (mask 33) and a fixed piece (group 2) therefore never pair.
        world->addRigidBody(&ref, mass > 0 ? 1 : 4, mass > 0 ? 1 | 2 | 4 | 32 : 1 | 32);
        objects.push_back(std::move(body));
        return ref;
    }

    void Remove(btCollisionObject& object) { world->removeCollisionObject(&object); }

    // Which objects Bullet pairs and in what order (the order its solver meets them in).
    std::vector<int> Pairs() const {
        std::vector<int> out;
        btBroadphasePairArray& pairs = world->getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            // Two entries a pair, in proxy order, so even a pair with its sides swapped counts as
            // a difference.
            out.push_back(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject)->getUserIndex());
            out.push_back(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject)->getUserIndex());
        }
        return out;
    }

    void Steps(int n) {
        // With zero as the substep limit, Bullet takes one step of exactly the given length for
        // each call, without saving up time or interpolating.
        for (int i = 0; i < n; ++i) world->stepSimulation(1.0f / 200.0f, 0);
    }
};

struct Outcome {
    std::vector<btTransform> poses;
    std::vector<std::vector<int>> pairsPerStep;
};

// A track of fixed pieces and a trigger, a tumbling crate, a stack that falls asleep, a
// kinematic pusher, and the world changing under them: pieces taken away (so Bullet moves
// other objects into their slots), a body switched to kinematic and back, two bodies
// dropped onto new pieces at once, a late arrival.
Outcome Play(bool ours) {
    Outcome outcome;
    Rig rig(ours);
    rig.Fixed({50, 0.5f, 50}, {0, -0.5f, 0});
    btCollisionObject& ramp = rig.Fixed({2, 0.5f, 2}, {6, 0.2f, 0});
    rig.Fixed({4, 2, 4}, {-6, 1, 0}, true);
    std::vector<btCollisionObject*> pieces;
    // Twenty pieces 2 m wide with centres from x = -20 to 18 make an unbroken row at z = 15, its
    // top at y = 0.5.
    for (int i = 0; i < 20; ++i) pieces.push_back(&rig.Fixed({1, 0.25f, 1}, {btScalar(-20 + 2 * i), 0.25f, 15}));
    btRigidBody& crate = rig.Body(50, {0.5f, 0.5f, 0.5f}, {5, 4, 0.3f}, btQuaternion(btVector3(1, 1, 0).normalized(), 0.7f));
    btRigidBody& bottom = rig.Body(10, {0.5f, 0.5f, 0.5f}, {-3, 0.5f, 5});
    btRigidBody& top = rig.Body(10, {0.5f, 0.5f, 0.5f}, {-3, 1.6f, 5});
    btRigidBody& pusher = rig.Body(0, {0.5f, 1, 2}, {-8, 1, -3});
    pusher.setCollisionFlags(pusher.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // The script moves this body by hand, and if it fell asleep its bounding box would no longer
    // follow.
    pusher.setActivationState(DISABLE_DEACTIVATION);
    btRigidBody& sled = rig.Body(20, {1, 0.3f, 1}, {-5, 0.4f, -3});
    sled.setLinearVelocity({4, 0, 0});

    for (int frame = 0; frame < 1000; ++frame) {
        btTransform pose = pusher.getWorldTransform();
        // 0.02 m in a step of 1/200 s is 4 m/s.
        pose.setOrigin(pose.getOrigin() + btVector3(0.02f, 0, 0));
        pusher.setWorldTransform(pose);
        rig.Steps(1);
        if (frame == 30) {
            rig.Remove(*pieces[0]);
            rig.Remove(*pieces[7]);
            rig.Remove(ramp);
        }
        if (frame == 60) {
            // The crate is out of the world while its flag changes, because group and mask are
            // given on adding. As a kinematic it returns in group 4 with the mask of a massless
            // body; at frame 90 it goes back to those of a moving one.
            rig.Remove(crate);
            crate.setCollisionFlags(crate.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rig.world->addRigidBody(&crate, 4, 1 | 32);
        }
        if (frame == 90) {
            rig.Remove(crate);
            crate.setCollisionFlags(crate.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            crate.activate(true);
            rig.world->addRigidBody(&crate, 1, 1 | 2 | 4 | 32);
        }
        if (frame == 120) rig.Body(5, {0.3f, 0.3f, 0.3f}, {10, 3, 5});
        if (frame == 150) {
            EXPECT_GT(sled.getWorldTransform().getOrigin().x(), -4.0f) << "the pusher shoved the sled along";
            for (auto [body, x] : {std::pair{&bottom, 4.0f}, std::pair{&sled, 0.0f}}) {
                // x = 4 and x = 0 are the centres of pieces 12 and 10, which were not taken away.
                // From y = 1.2 the crate's underside has 0.2 m to fall, the sled's 0.4 m.
                body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, 1.2f, 15)));
                body->setLinearVelocity({0, 0, 0});
                body->activate(true);
            }
        }
        outcome.pairsPerStep.push_back(rig.Pairs());
    }
    EXPECT_EQ(top.getActivationState(), ISLAND_SLEEPING) << "the stack settles and sleeps";
    // At rest on a piece its centre is at 0.5 + 0.5 = 1.0, below the 1.2 it was dropped from.
    EXPECT_LT(bottom.getWorldTransform().getOrigin().y(), 1.1f) << "the bottom box came to rest on a piece";

    // Taken in the world's own array order, so objects ending up in different slots would show as
    // well.
    for (int i = 0; i < rig.world->getNumCollisionObjects(); ++i)
        outcome.poses.push_back(rig.world->getCollisionObjectArray()[i]->getWorldTransform());
    return outcome;
}

bool SameBits(const btTransform& a, const btTransform& b) {
    // Cleared first so that bytes the serializer might not write compare equal. Comparing bytes is
    // stricter than comparing floats: 0 and -0 differ here.
    btTransformFloatData da, db;
    std::memset(&da, 0, sizeof da);
    std::memset(&db, 0, sizeof db);
    a.serializeFloat(da);
    b.serializeFloat(db);
    return std::memcmp(&da, &db, sizeof da) == 0;
}

TEST(DynamicsWorldTest, StepsExactlyAsBulletsOwnWorldWhileItsObjectsComeAndGo) {
    const Outcome bullet = Play(false);
    const Outcome ours = Play(true);
    ASSERT_EQ(bullet.pairsPerStep.size(), ours.pairsPerStep.size());
    // Stops at the first step that differs, since one changed pair would upset the steps after it.
    for (size_t i = 0; i < bullet.pairsPerStep.size(); ++i)
        ASSERT_EQ(bullet.pairsPerStep[i], ours.pairsPerStep[i]) << "the pairs after step " << i;
    ASSERT_EQ(bullet.poses.size(), ours.poses.size());
    for (size_t i = 0; i < bullet.poses.size(); ++i) EXPECT_TRUE(SameBits(bullet.poses[i], ours.poses[i])) << "object " << i;
}

}  // namespace
