/*
 * Sets up a world with physics and one scene for tests to fill, with helpers for static boxes,
 * triggers and bodies. Steps advances everything by whole fixed ticks; ContactLog and
 * BulletStepCounter record what happened in them.
 */
#pragma once

#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"

namespace rr::test {

// Records the contact hooks an object receives, by the other object's name.
struct ContactLog : Component {
    std::vector<std::string> entered;
    std::vector<std::string> exited;
    // Whole collisions are copied, so they can be read after the step that raised them.
    std::vector<Collision> collisions;

protected:
    void OnTriggerEntered(SceneObject& other) override { entered.push_back(other.Name()); }
    void OnTriggerExited(SceneObject& other) override { exited.push_back(other.Name()); }
    void OnCollisionBegan(const Collision& c) override { collisions.push_back(c); }
};

// Counts the Bullet steps of the world it is added to (actions are called once in each).
struct BulletStepCounter : btActionInterface {
    int steps = 0;
    void updateAction(btCollisionWorld*, btScalar) override { ++steps; }
    void debugDraw(btIDebugDraw*) override {}
};

class PhysicsFixture : public ::testing::Test {
protected:
    // The physics world goes in before a test can add a collider.
    PhysicsFixture() { world.SetPhysics(std::make_unique<PhysicsWorld>()); }

    // Looks up the current physics world on each call, so it follows a replacement; there must be
    // one.
    PhysicsWorld& Physics() { return *PhysicsWorld::Current(); }

    void Steps(int n) {
        // A tick may hold several Bullet steps, so n is not a count of those.
        for (int i = 0; i < n; ++i) world.Tick(Clock::kFixedDelta);
    }

    // With a collider but no RigidBody, the box stays put as static geometry.
    SceneObject& StaticBox(const std::string& name, glm::vec3 position, glm::vec3 size) {
        SceneObject& o = scene.CreateObject(name);
        o.SetPosition(position);
        o.AddComponent<BoxCollider>(size);
        return o;
    }

    SceneObject& Trigger(const std::string& name, glm::vec3 position, glm::vec3 size, const std::string& tag = "Untagged") {
        SceneObject& o = scene.CreateObject(name);
        o.SetPosition(position);
        o.SetTag(tag);
        o.AddComponent<BoxCollider>(size).isTrigger = true;
        return o;
    }

    // Returns the body rather than its object, which is reached through Obj().
    RigidBody& Body(const std::string& name, glm::vec3 position, float mass = 1.0f, glm::vec3 size = glm::vec3(1.0f)) {
        SceneObject& o = scene.CreateObject(name);
        o.SetPosition(position);
        o.AddComponent<BoxCollider>(size);
        return o.AddComponent<RigidBody>(mass);
    }

    World world;
    Scene& scene = world.CreateScene("test");
};

}  // namespace rr::test
