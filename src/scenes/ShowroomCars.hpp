#pragma once

#include <memory>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"

namespace rr {

class SceneObject;

// The showroom's display cars: one still model per car template ("Car0", "Car1", ...) under
// `holder`, held in the air without control, turned three-quarters towards the camera, all
// hidden until a garage shows one. Both garages fill their showrooms this way.
class ShowroomCars {
public:
    static std::vector<Weak<SceneObject>> Add(SceneObject& holder,
                                              const std::vector<std::shared_ptr<const CarTemplate>>& cars);
};

}  // namespace rr
