#include "vehicle/CarBodyModel.hpp"

#include <algorithm>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"
#include "vehicle/CarBodyMesh.hpp"
#include "vehicle/CarExhaust.hpp"

namespace rr {
namespace {

constexpr float kCabinShade = 0.45f;
constexpr glm::vec4 kSmokeColor{0.55f, 0.55f, 0.58f, 0.5f};

void AddWheelModel(SceneObject& wheel, const CarTemplate::Wheel& w) {
    // The wheel's meshes turn about their Y axis, the car's wheels about X; the rim faces out
    // (a left wheel's local +Y is the car's -X).
    const int outside = w.position.x <= 0.0f ? 1 : -1;
    SceneObject& model = wheel.CreateChild(CarBodyModel::kModelName);
    model.SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1)));
    MeshRenderer::AddMesh(model, CarBodyMesh::Tyre(w.radius, w.width, outside), glm::vec4(1.0f));
    MeshRenderer::AddMesh(model.CreateChild(CarBodyModel::kRimName), CarBodyMesh::Rim(w.radius, w.width, outside), glm::vec4(1.0f));
}

// Where the lamps sit on one end of the body, in the body object's frame: the end's centre,
// the lamps' spread from it and their size.
struct LampPlace {
    glm::vec3 centre;
    float spread;
    glm::vec3 size;
};

LampPlace BoxEnd(const CarTemplate::Box& box, bool back) {
    return {{0.0f, box.size.y * 0.15f, (back ? 1.0f : -1.0f) * (box.size.z * 0.5f + 0.02f)}, box.size.x * 0.32f,
            {box.size.x * 0.22f, box.size.y * 0.25f, 0.04f}};
}

LampPlace LoftEnd(const CarTemplate& car, bool back) {
    const CarTemplate::Shape& shape = car.shape;
    const float z = back ? shape.profile.back().x + 0.01f : shape.profile.front().x - 0.01f;
    const glm::vec3 section = CarBodyMesh::SectionAt(car, z);
    const float top = shape.beltLine > 0.0f ? std::min(shape.beltLine, section.y) : section.y;
    const float lower = section.x + shape.bumper;
    const float height = std::clamp(0.5f * (top - lower), 0.06f, 0.14f);
    const glm::vec3 at(0.0f, std::max(lower + 0.5f * height + 0.03f, top - 0.6f * (top - lower)), z);
    return {at - car.body.center, section.z * 0.62f, {section.z * 0.42f, height, 0.04f}};
}

// Lamps at both ends of the body (-Z is the front): red at the back, warm white ahead, so
// that the chase camera sees a car's tail rather than a box.
void AddLamps(SceneObject& body, const CarTemplate& car) {
    for (bool back : {true, false}) {
        const LampPlace place = car.shape.Lofted() ? LoftEnd(car, back) : BoxEnd(car.body, back);
        for (int side : {-1, 1}) {
            SceneObject& lamp = body.CreateChild(back ? "TailLamp" : "HeadLamp");
            lamp.SetLocalPosition(place.centre + glm::vec3(side * place.spread, 0.0f, 0.0f));
            MeshRenderer& mesh = MeshRenderer::AddTo(lamp, MeshShape::Box, place.size,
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
        if (car.shape.Lofted())
            MeshRenderer::AddMesh(*body, CarBodyMesh::Body(car, car.body.center), glm::vec4(1.0f));
        else
            MeshRenderer::AddTo(*body, MeshShape::Box, car.body.size, paint);
        AddLamps(*body, car);
    }
    // A lofted body has its cabin and spoiler in its shape; the boxes only collide.
    if (!car.shape.Lofted())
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
