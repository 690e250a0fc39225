#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <functional>

namespace rr {

// Bullet's raycast vehicle with two changes: a held (kinematic) chassis only casts its
// wheel rays, since Bullet's suspension divides by the chassis' mass; and after every
// Bullet step it tells its car, so the car reads the wheels' ground contact before anything
// (drawing the wheels) resets it.
class RaycastVehicle : public btRaycastVehicle {
public:
    RaycastVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster,
                   std::function<void()> afterUpdate);

    void updateAction(btCollisionWorld* world, btScalar step) override;

private:
    std::function<void()> afterUpdate_;
};

}  // namespace rr
