#include "platform/vehicle_kit/VehicleRaycaster.hpp"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsLayers.hpp"
#include "platform/physics/RayTester.hpp"

namespace rr {

VehicleRaycaster::VehicleRaycaster(btCollisionWorld& world, const btCollisionObject& chassis)
    : world_(world), chassis_(chassis) {}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    auto hit = RayTester::Closest(world_, from, to, [this](const btCollisionObject& object, int group) {
        return &object != &chassis_ && object.hasContactResponse() && (group & PhysicsGroup::kTrigger) == 0;
    });
    if (!hit) return nullptr;
    result.m_hitPointInWorld = hit->point;
    result.m_hitNormalInWorld = hit->normal;
    result.m_distFraction = hit->fraction;
    // Bullet only needs something non-null; a body when there is one.
    if (const btRigidBody* body = btRigidBody::upcast(hit->object))
        return const_cast<btRigidBody*>(body);
    return &btTypedConstraint::getFixedBody();
}

}  // namespace rr
