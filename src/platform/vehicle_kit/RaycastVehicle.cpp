#include "platform/vehicle_kit/RaycastVehicle.hpp"

#include <btBulletDynamicsCommon.h>

namespace rr {

RaycastVehicle::RaycastVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster,
                               std::function<void()> afterUpdate)
    : btRaycastVehicle(tuning, chassis, raycaster), afterUpdate_(std::move(afterUpdate)) {}

void RaycastVehicle::updateAction(btCollisionWorld* /*world*/, btScalar step) {
    if (getRigidBody()->isStaticOrKinematicObject()) {
        for (int i = 0; i < getNumWheels(); ++i) {
            updateWheelTransform(i, false);
            rayCast(m_wheelInfo[i]);
        }
    } else {
        updateVehicle(step);
    }
    if (afterUpdate_) afterUpdate_();
}

}  // namespace rr
