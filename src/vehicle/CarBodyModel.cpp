#include "vehicle/CarBodyModel.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"
#include "vehicle/CarExhaust.hpp"

namespace rr {
namespace {

constexpr float kCabinShade = 0.45f;
constexpr glm::vec4 kSmokeColor{0.55f, 0.55f, 0.58f, 0.5f};

void AddWheelModel(SceneObject& wheel, const CarTemplate::Wheel& w) {
    // A cylinder stands on its Y axis; the wheel turns about X.
    SceneObject& model = wheel.CreateChild(CarBodyModel::kModelName);
    model.SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1)));
    MeshRenderer::AddTo(model, MeshShape::Cylinder, glm::vec3(2.0f * w.radius, w.width, 2.0f * w.radius), CarBodyModel::kTyreColor);
    // A light hub with a spoke across it, so that the wheel is seen to turn.
    MeshRenderer::AddTo(model.CreateChild("Hub"), MeshShape::Cylinder, glm::vec3(1.1f * w.radius, w.width * 1.04f, 1.1f * w.radius),
             CarBodyModel::kHubColor);
    MeshRenderer::AddTo(model.CreateChild("Spoke"), MeshShape::Box, glm::vec3(1.6f * w.radius, w.width * 1.08f, 0.25f * w.radius),
             CarBodyModel::kHubColor);
}

// Lamps at both ends of the body (-Z is the front): red at the back, warm white ahead, so
// that the chase camera sees a car's tail rather than a box.
void AddLamps(SceneObject& body, const CarTemplate::Box& box) {
    const glm::vec3 size(box.size.x * 0.22f, box.size.y * 0.25f, 0.04f);
    for (int side : {-1, 1}) {
        for (bool back : {true, false}) {
            SceneObject& lamp = body.CreateChild(back ? "TailLamp" : "HeadLamp");
            lamp.SetLocalPosition({side * box.size.x * 0.32f, box.size.y * 0.15f, (back ? 1.0f : -1.0f) * (box.size.z * 0.5f + 0.02f)});
            MeshRenderer& mesh = MeshRenderer::AddTo(lamp, MeshShape::Box, size,
                                                     back ? CarBodyModel::kTailLampColor : CarBodyModel::kHeadLampColor);
            mesh.unlit = true;
            mesh.castShadows = false;
        }
    }
}

void AddExhaust(SceneObject& root, const CarTemplate& car) {
    SceneObject& exhaust = root.CreateChild(CarBodyModel::kExhaustName);
    const CarTemplate::Box& body = car.body;
    exhaust.SetLocalPosition(body.center + glm::vec3(body.size.x * 0.3f, -body.size.y * 0.35f, body.size.z * 0.5f));
    // Puffs drift backwards (+Z) and up.
    exhaust.SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    ParticleSystem& smoke = exhaust.AddComponent<ParticleSystem>();
    smoke.emissionRate = 12.0f;
    smoke.startLifetime = ParticleRange(0.4f, 0.8f);
    smoke.startSpeed = ParticleRange(0.5f, 1.2f);
    smoke.startSize = ParticleRange(0.1f, 0.25f);
    smoke.startColor = kSmokeColor;
    smoke.coneAngle = 15.0f;
    smoke.shapeRadius = 0.05f;
    smoke.simulationSpace = SimulationSpace::World;
    smoke.maxParticles = 40;
    exhaust.AddComponent<CarExhaust>();
}

}  // namespace

glm::vec4 CarBodyModel::CabinColor(const CarTemplate& car) {
    return glm::vec4(car.color * kCabinShade, 1.0f);
}

void CarBodyModel::Build(SceneObject& root, const CarTemplate& car) {
    const glm::vec4 paint(car.color, 1.0f);
    if (SceneObject* body = root.Find("Body")) {
        MeshRenderer::AddTo(*body, MeshShape::Box, car.body.size, paint);
        AddLamps(*body, car.body);
    }
    for (size_t i = 0; i < car.extraBoxes.size(); ++i)
        if (SceneObject* box = root.Find("Box" + std::to_string(i + 1)))
            MeshRenderer::AddTo(*box, MeshShape::Box, car.extraBoxes[i].size, CabinColor(car));
    for (const CarTemplate::Wheel& w : car.wheels)
        if (SceneObject* wheel = root.Find("Wheels/" + w.name)) AddWheelModel(*wheel, w);
    root.CreateChild(kRaycastPositionName).SetLocalPosition(car.body.center);
    AddExhaust(root, car);
}

void CarBodyModel::SetLayer(SceneObject& root, int layer) {
    root.SetLayer(layer);
    for (size_t i = 0; i < root.ChildCount(); ++i) SetLayer(*root.Child(i), layer);
}

}  // namespace rr
