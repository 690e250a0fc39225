/*
 * Turns a wreck's wheels loose and later gathers them in again. AddTo builds a resting place and a
 * hidden loose wheel for each wheel of the template and fills the three lists in step, so one
 * index means one wheel throughout. DestroyWheels detaches, shows and throws the wheels, then
 * schedules ResetWheels, which freezes, hides and reattaches them for the next wreck.
 */
#include "level_run/DestructableWheels.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"
#include "vehicle/CarBodyMesh.hpp"

namespace rr {
namespace {


}  // namespace

void DestructableWheels::OnCreated() {
    Instance = this;
    Operations::Bind("DestructableWheels.DestroyWheels", this, &DestructableWheels::DestroyWheels);
    Operations::Bind("DestructableWheels.ResetWheels", this, &DestructableWheels::ResetWheels);
}

void DestructableWheels::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void DestructableWheels::DestroyWheels() {
    for (size_t i = 0; i < Wheels.size(); ++i) {
        SceneObject* wheel = Wheels[i].Get();
        RigidBody* body = i < wheelRigidbodies.size() ? wheelRigidbodies[i].Get() : nullptr;
        if (!wheel || !body) continue;
        // Loose from the car, or the car would carry it along as it moves.
        wheel->SetParent(nullptr);
        wheel->SetActive(true);
        // A kinematic body takes no push from forces, so this comes before the impulse. With 30
        // N·s on 20 kg the wheel starts downward at 1.5 m/s and bounces off the road.
        body->SetKinematic(false);
        body->AddForce(glm::vec3(0.0f, -kThrowImpulse, 0.0f), ForceMode::Impulse);
    }
    Invoke(kResetCall, kResetDelay, [this] { ResetWheels(); });
}

void DestructableWheels::ResetWheels() {
    for (size_t i = 0; i < Wheels.size(); ++i) {
        SceneObject* wheel = Wheels[i].Get();
        if (!wheel) continue;
        if (RigidBody* body = i < wheelRigidbodies.size() ? wheelRigidbodies[i].Get() : nullptr) body->SetKinematic(true);
        wheel->SetActive(false);
        // The resting place rides with the car, so its pose is read now, at the car's present
        // position. A wheel without one is only hidden.
        if (SceneObject* rest = i < wheelTransforms.size() ? wheelTransforms[i].Get() : nullptr) {
            wheel->SetParent(rest);
            wheel->SetPositionAndRotation(rest->Position(), rest->Rotation());
        }
    }
}

DestructableWheels& DestructableWheels::AddTo(SceneObject& car, const CarTemplate& carTemplate) {
    SceneObject& object = car.CreateChild("DestructableWheels");
    DestructableWheels& loose = object.AddComponent<DestructableWheels>();
    for (const CarTemplate::Wheel& w : carTemplate.wheels) {
        SceneObject& rest = object.CreateChild(w.name + "Rest");
        rest.SetLocalPosition(w.position);
        SceneObject& wheel = rest.CreateChild(w.name + "Loose");
        wheel.AddComponent<SphereCollider>(w.radius);
        RigidBody& body = wheel.AddComponent<RigidBody>(kWheelMass);
        body.SetKinematic(true);
        SceneObject& model = wheel.CreateChild("Model");
        // A quarter turn about z lays the model's y axis along the car's x axis, the direction of
        // the axle.
        model.SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1)));
        // The same tyre and rim the car drove on, its rim facing out as on the car.
        const int outside = w.position.x <= 0.0f ? 1 : -1;
        MeshRenderer::AddMesh(model, CarBodyMesh::Tyre(w.radius, w.width, outside), glm::vec4(1.0f));
        MeshRenderer::AddMesh(model.CreateChild("Rim"), CarBodyMesh::Rim(w.radius, w.width, outside), glm::vec4(1.0f));
        wheel.SetActive(false);
        loose.Wheels.emplace_back(&wheel);
        loose.wheelTransforms.emplace_back(&rest);
        loose.wheelRigidbodies.emplace_back(&body);
    }
    return loose;
}

}  // namespace rr
