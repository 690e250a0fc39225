/*
 * Builds one posed, inactive model per car template under the holder and returns weak handles to
 * them in the order of the templates, so an index picks the same car in both lists.
 */
#include "scenes/ShowroomCars.hpp"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/RigidBody.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {

std::vector<Weak<SceneObject>> ShowroomCars::Add(SceneObject& holder,
                                                 const std::vector<std::shared_ptr<const CarTemplate>>& cars) {
    std::vector<Weak<SceneObject>> models;
    for (size_t i = 0; i < cars.size(); ++i) {
        const Template car = StuntCar::MakeTemplate(cars[i]);
        SceneObject& model = holder.CreateChild("Car" + std::to_string(i));
        car.build(model);
        // Three-quarter view towards the camera's start.
        model.SetLocalRotation(glm::angleAxis(glm::radians(-35.0f), glm::vec3(0, 1, 0)));
        // Has to follow build, which fills the model; a car without this component is left as it
        // is.
        if (auto* controller = model.GetComponent<StuntCar>()) controller->SetCanControl(false);
        // Held from the start: the showroom has no ground to stand on.
        if (auto* body = model.GetComponent<RigidBody>()) body->SetKinematic(true);
        model.SetActive(false);
        models.emplace_back(&model);
    }
    return models;
}

}  // namespace rr
