#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <functional>

namespace rr {

class VehicleRaycaster;

// Bullet's raycast vehicle with two changes: a held (kinematic) chassis only casts its
// wheel rays, since Bullet's suspension divides by the chassis' mass; and after every
// Bullet step it tells its car, so the car reads the wheels' ground contact before anything
// (drawing the wheels) resets it. Its wheel rays of a step are cast as one batch.
class RaycastVehicle : public btRaycastVehicle {
public:
    RaycastVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster,
                   std::function<void()> afterUpdate);

    void updateAction(btCollisionWorld* world, btScalar step) override;

private:
    void Update(btScalar step);
    // Where this step's wheel rays run, with a little slack.
    void RayBox(btVector3& boxMin, btVector3& boxMax) const;

    std::function<void()> afterUpdate_;
    VehicleRaycaster* raycaster_ = nullptr;  // when it is the kit's own
};

}  // namespace rr
