/*
 * Brackets Bullet's wheel update with a ray batch. Each step measures a box round all the wheel
 * rays, hands it to the raycaster, updates the wheels, closes the batch and then calls the car
 * back. The box must come from the same chassis transform as the rays, or they fall outside it and
 * are cast one by one.
 */
#include "platform/vehicle_kit/RaycastVehicle.hpp"

#include <btBulletDynamicsCommon.h>

#include "platform/vehicle_kit/VehicleRaycaster.hpp"

namespace rr {
namespace {

// Rounding between this box and Bullet's own sums for the rays stays far inside it.
constexpr btScalar kRayBoxSlack = 0.05f;

}  // namespace

// The cast gives null for any other kind of raycaster; updateAction then skips the batch and the
// wheels still work.
RaycastVehicle::RaycastVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster,
                               std::function<void()> afterUpdate)
    : btRaycastVehicle(tuning, chassis, raycaster),
      afterUpdate_(std::move(afterUpdate)),
      raycaster_(dynamic_cast<VehicleRaycaster*>(raycaster)) {}

void RaycastVehicle::RayBox(btVector3& boxMin, btVector3& boxMax) const {
    // Each wheel's ray as Bullet casts it: from the hard point along the suspension, rest
    // length plus radius.
    const btTransform& chassis = getChassisWorldTransform();
    // Starts inside out so that the first wheel's points replace both corners. With no wheels it
    // would stay that way, so updateAction asks for a box only when there are some.
    boxMin.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    boxMax.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (int i = 0; i < getNumWheels(); ++i) {
        const btWheelInfo& wheel = m_wheelInfo[i];
        const btVector3 source = chassis(wheel.m_chassisConnectionPointCS);
        // A rest length of 0.3 and a radius of 0.35 put the target 0.65 from the hard point, given
        // a unit direction.
        const btVector3 target =
            source + (chassis.getBasis() * wheel.m_wheelDirectionCS) * (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
        boxMin.setMin(source);
        boxMin.setMin(target);
        boxMax.setMax(source);
        boxMax.setMax(target);
    }
    const btVector3 slack(kRayBoxSlack, kRayBoxSlack, kRayBoxSlack);
    boxMin -= slack;
    boxMax += slack;
}

void RaycastVehicle::updateAction(btCollisionWorld* /*world*/, btScalar step) {
    if (raycaster_ && getNumWheels() > 0) {
        btVector3 boxMin, boxMax;
        RayBox(boxMin, boxMax);
        raycaster_->BeginBatch(boxMin, boxMax);
    }
    Update(step);
    // The gathered candidates are valid for this step only. Closing before the callback means a
    // ray it casts through this raycaster searches the world afresh.
    if (raycaster_) raycaster_->EndBatch();
    if (afterUpdate_) afterUpdate_();
}

void RaycastVehicle::Update(btScalar step) {
    if (getRigidBody()->isStaticOrKinematicObject()) {
        for (int i = 0; i < getNumWheels(); ++i) {
            // False takes the chassis' simulated transform, the one RayBox used, not the motion
            // state's interpolated one.
            updateWheelTransform(i, false);
            rayCast(m_wheelInfo[i]);
        }
    } else {
        updateVehicle(step);
    }
}

}  // namespace rr
