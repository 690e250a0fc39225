#include "scenes/GarageSceneContent.hpp"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "menus/CarBuyButton.hpp"
#include "menus/GaragePanel.hpp"
#include "menus/SmoothOrbitCam.hpp"
#include "menus/StorePanel.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Toggle.hpp"
#include "profile/S_AllCars.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/document/DocumentBuilder.hpp"
#include "platform/document/SceneDocument.hpp"
#include "platform/ui/Text.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {
namespace {

// The turntable's top, where the cars stand.
constexpr float kTurntableTop = 0.3f;
constexpr float kRimHeight = 0.1f;
constexpr const char* kOrbitTuningFile = "cameras/garage_orbit.json";

// ---- the store's shelf -----------------------------------------------------------------

// One shelf button per car for sale, from the menu's "CarBuyButton" template, side by side.
void AddShelfButton(SceneObject& shelf, StorePanel& store, const SceneDocument& menu, const S_AllCars& catalog, int id,
                    size_t slot, size_t slots) {
    const float spacing = 260.0f;
    const float x = (static_cast<float>(slot) - (static_cast<float>(slots) - 1.0f) * 0.5f) * spacing;
    SceneObject& object = shelf.CreateChild("CarBuyButton");
    DocumentBuilder::BuildTemplate(menu, "CarBuyButton", object);
    object.SetName("CarBuyButton" + std::to_string(id));
    auto* rect = object.GetComponent<RectTransform>();
    rect->anchoredPosition.x = x;
    auto* seller = object.GetComponent<CarBuyButton>();
    seller->id = id;
    if (SceneObject* name = object.Find("CarName"))
        if (auto* label = name->GetComponent<Text>()) label->text = catalog.carDescriptions[static_cast<size_t>(id)].CarName;
    store.CarBuyButtons.push_back(seller);
    store.CarButtonRectTransforms.push_back(rect);
}

void BuildShelf(Scene& scene, StorePanel& store, const SceneDocument& menu) {
    SceneObject* cars = scene.Find("CarsPanel");
    if (!cars) return;
    const S_AllCars& catalog = *S_AllCars::Instance();
    // Car 0 is the starter car and never for sale.
    const size_t forSale = catalog.CarCount() > 1 ? static_cast<size_t>(catalog.CarCount() - 1) : 0;
    for (size_t i = 0; i < forSale; ++i) AddShelfButton(*cars, store, menu, catalog, static_cast<int>(i) + 1, i, forSale);
}

// ---- the showroom ----------------------------------------------------------------------

void AddLight(SceneObject& parent, const std::string& name, LightKind kind, glm::vec3 position, glm::quat rotation,
              glm::vec3 color, float intensity, float range) {
    SceneObject& object = parent.CreateChild(name);
    object.SetLocalPosition(position);
    object.SetLocalRotation(rotation);
    auto& light = object.AddComponent<Light>();
    light.kind = kind;
    light.color = color;
    light.intensity = intensity;
    light.range = range;
}

glm::quat LookDown(float pitchDegrees, float yawDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(-pitchDegrees), glm::vec3(1, 0, 0));
}

// A dim studio: dark sky, and fog that hides where the floor ends.
void SetStudioLook() {
    RenderSettings& look = RenderSettings::Current();
    look.skyTop = {0.04f, 0.05f, 0.08f};
    look.skyHorizon = {0.2f, 0.22f, 0.28f};
    look.ambient = {0.32f, 0.34f, 0.4f};
    look.fogColor = look.skyHorizon;
    look.fogStart = 14.0f;
    look.fogEnd = 40.0f;
}

void BuildStage(SceneObject& showroom) {
    SetStudioLook();
    SceneObject& floor = showroom.CreateChild("ShowroomFloor");
    floor.SetLocalPosition({0.0f, -0.01f, 0.0f});
    MeshRenderer::AddTo(floor, MeshShape::Plane, {60.0f, 1.0f, 60.0f}, {0.16f, 0.17f, 0.2f, 1.0f}).castShadows = false;
    SceneObject& turntable = showroom.CreateChild("Turntable");
    turntable.SetLocalPosition({0.0f, kTurntableTop * 0.5f + kRimHeight * 0.5f, 0.0f});
    // The stage casts no shadow of its own: on its flat top that only shows as acne.
    MeshRenderer::AddTo(turntable, MeshShape::Cylinder, {7.0f, kTurntableTop - kRimHeight, 7.0f}, {0.45f, 0.46f, 0.5f, 1.0f}).castShadows = false;
    SceneObject& rim = showroom.CreateChild("TurntableRim");
    // A glowing ring under the turntable, apart from it so no two faces share a depth.
    rim.SetLocalPosition({0.0f, kRimHeight * 0.5f, 0.0f});
    MeshRenderer& glow = MeshRenderer::AddTo(rim, MeshShape::Cylinder, {7.4f, kRimHeight, 7.4f}, {0.95f, 0.6f, 0.1f, 1.0f});
    glow.unlit = true;
    glow.castShadows = false;

    AddLight(showroom, "KeyLight", LightKind::Directional, {0, 10, 0}, LookDown(50.0f, 35.0f), {1.0f, 0.97f, 0.9f}, 1.1f, 0.0f);
    AddLight(showroom, "FillLight", LightKind::Point, {-5.0f, 4.0f, 4.0f}, glm::quat(1, 0, 0, 0), {0.6f, 0.75f, 1.0f}, 1.2f, 14.0f);
    AddLight(showroom, "RimLight", LightKind::Point, {5.0f, 3.5f, -4.0f}, glm::quat(1, 0, 0, 0), {1.0f, 0.8f, 0.55f}, 1.0f, 14.0f);
}

ParticleSystem& AddSpark(SceneObject& showroom, const std::string& name, glm::vec3 position, bool looping) {
    SceneObject& object = showroom.CreateChild(name);
    object.SetLocalPosition(position);
    auto& spark = object.AddComponent<ParticleSystem>();
    spark.playOnAwake = false;
    spark.loop = looping;
    spark.duration = looping ? 1.0f : 0.4f;
    spark.emissionRate = looping ? 160.0f : 0.0f;
    if (!looping) spark.bursts = {{0.0f, 60}};
    spark.startLifetime = {0.3f, 0.7f};
    spark.startSpeed = {3.0f, 7.0f};
    spark.startSize = {0.05f, 0.12f};
    spark.gravityModifier = 0.6f;
    spark.shape = EmitterShape::Cone;
    spark.coneAngle = 35.0f;
    spark.shapeRadius = 0.3f;
    spark.simulationSpace = SimulationSpace::World;
    return spark;
}

void BuildCars(SceneObject& showroom, GaragePanel& garage) {
    SceneObject& holder = showroom.CreateChild("Cars");
    holder.SetLocalPosition({0.0f, kTurntableTop, 0.0f});
    const S_AllCars& catalog = *S_AllCars::Instance();
    for (int i = 0; i < catalog.CarCount(); ++i) {
        const Template car = StuntCar::MakeTemplate(catalog.carTemplates[static_cast<size_t>(i)]);
        SceneObject& model = holder.CreateChild("Car" + std::to_string(i));
        car.build(model);
        // Three-quarter view towards the camera's start.
        model.SetLocalRotation(glm::angleAxis(glm::radians(-35.0f), glm::vec3(0, 1, 0)));
        if (auto* controller = model.GetComponent<StuntCar>()) controller->SetCanControl(false);
        // Held from the start: the showroom has no ground to stand on.
        if (auto* body = model.GetComponent<RigidBody>()) body->SetKinematic(true);
        model.SetActive(false);
        garage.Cars.push_back(&model);
    }
    garage.CarColors = catalog.CarColors;
}

void BuildOrbitCamera(Scene& scene, SceneObject& showroom) {
    SceneObject& camera = scene.CreateObject("GarageCamera");
    auto& view = camera.AddComponent<Camera>();
    view.clearColor = {0.09f, 0.1f, 0.14f, 1.0f};
    view.fieldOfView = 50.0f;
    auto& orbit = camera.AddComponent<SmoothOrbitCam>();
    orbit.target = showroom.Find("Cars");
    orbit.LoadTuning(kOrbitTuningFile);
}

}  // namespace

void GarageSceneContent::Build(Scene& scene, const SceneDocument& menu) {
    auto* garage = scene.Find("Garage") ? scene.Find("Garage")->GetComponent<GaragePanel>() : nullptr;
    auto* store = scene.Find("Store") ? scene.Find("Store")->GetComponent<StorePanel>() : nullptr;
    if (!garage || !store) throw AssetError(menu.File(), "objects", "the menu needs a \"Garage\" with a GaragePanel and a \"Store\" with a StorePanel");
    BuildShelf(scene, *store, menu);

    SceneObject& showroom = scene.CreateObject("Showroom");
    BuildStage(showroom);
    BuildCars(showroom, *garage);
    garage->SparkParticle = &AddSpark(showroom, "SparkParticle", {-1.8f, kTurntableTop + 0.2f, 1.6f}, true);
    garage->SparkParticleTwo = &AddSpark(showroom, "SparkParticleTwo", {1.8f, kTurntableTop + 0.2f, 1.6f}, false);
    BuildOrbitCamera(scene, showroom);
}

}  // namespace rr
