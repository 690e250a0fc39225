#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "platform/physics/RayTester.hpp"

class btCollisionObject;
class btCollisionWorld;

namespace rr {

// Casts a car's wheel rays against solid geometry only: never the car's own chassis and
// never a trigger volume (a wheel that "hits" a checkpoint would lose the road under it).
class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btCollisionWorld& world, const btCollisionObject& chassis);

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    // The rays cast until EndBatch lie in this box (a car's wheel rays of one step): the
    // objects they can reach are looked up once for all of them. A ray outside it is cast
    // on its own.
    void BeginBatch(const btVector3& boxMin, const btVector3& boxMax);
    void EndBatch() { batching_ = false; }

private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
    RayTester::Candidates candidates_;
    btVector3 boxMin_{0, 0, 0};
    btVector3 boxMax_{0, 0, 0};
    bool batching_ = false;
};

}  // namespace rr
