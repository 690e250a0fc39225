#include "platform/vehicle_kit/VehicleRaycaster.hpp"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsLayers.hpp"
#include "platform/physics/RayTester.hpp"

namespace rr {

VehicleRaycaster::VehicleRaycaster(btCollisionWorld& world, const btCollisionObject& chassis)
    : world_(world), chassis_(chassis) {}

namespace {

bool Solid(const btCollisionObject& object, int group, const btCollisionObject& chassis) {
    return &object != &chassis && object.hasContactResponse() && (group & PhysicsGroup::kTrigger) == 0;
}

bool Inside(const btVector3& p, const btVector3& lo, const btVector3& hi) {
    return p.x() >= lo.x() && p.y() >= lo.y() && p.z() >= lo.z() && p.x() <= hi.x() && p.y() <= hi.y() &&
           p.z() <= hi.z();
}

}  // namespace

void VehicleRaycaster::BeginBatch(const btVector3& boxMin, const btVector3& boxMax) {
    boxMin_ = boxMin;
    boxMax_ = boxMax;
    batching_ = RayTester::Gather(world_, boxMin, boxMax, candidates_);
    // What no wheel ray may hit is left out once for all four: the car's own chassis, which
    // every ray starts in, and the trigger volumes round it.
    std::erase_if(candidates_, [this](const btBroadphaseProxy* proxy) {
        return !Solid(*static_cast<const btCollisionObject*>(proxy->m_clientObject), proxy->m_collisionFilterGroup, chassis_);
    });
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    const RayTester::Filter solid = [this](const btCollisionObject& object, int group) {
        return Solid(object, group, chassis_);
    };
    const bool inBatch = batching_ && Inside(from, boxMin_, boxMax_) && Inside(to, boxMin_, boxMax_);
    auto hit = inBatch ? RayTester::ClosestAmong(candidates_, from, to, solid) : RayTester::Closest(world_, from, to, solid);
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
