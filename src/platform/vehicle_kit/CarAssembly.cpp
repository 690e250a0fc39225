#include "platform/vehicle_kit/CarAssembly.hpp"

#include <map>

#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/sound/AudioClip.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/vehicle_kit/BrakeLight.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/CarWheel.hpp"

namespace rr {
namespace {

// Clips are synthesised once per recipe and shared by every car that uses it. They are kept
// for the whole session, across runs: the same cars come back with every level and every
// menu visit (the garage shows them all at once anyway), and synthesising them again was a
// visible share of a level's start.
struct ClipCache {
    static constexpr bool kKeptAcrossRuns = true;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
};

std::shared_ptr<const AudioClip> ClipFor(const CarTemplate& car, const std::string& sound) {
    auto recipe = car.sounds.find(sound);
    if (recipe == car.sounds.end()) return nullptr;
    const std::string key = recipe->second.dump();
    auto& cache = EngineState::Current().Get<ClipCache>().clips;
    if (auto clip = cache[key]) return clip;
    try {
        auto clip = AudioClip::FromJson(recipe->second);
        cache[key] = clip;
        return clip;
    } catch (const std::exception& e) {
        Log::Error("car template \"" + car.name + "\": sounds." + sound + ": " + e.what());
        return nullptr;
    }
}

AudioSource* AddSound(SceneObject& holder, const CarTemplate& car, const std::string& name, const std::string& sound,
                      bool loop) {
    auto& source = holder.CreateChild(name).AddComponent<AudioSource>();
    source.clip = ClipFor(car, sound);
    source.loop = loop;
    // The car's own hums and skids go on the car's bus; its one-off sounds stay effects.
    if (loop) source.category = SoundCategory::Car;
    source.SetVolume(0.0f);
    return &source;
}

void AddBox(SceneObject& parent, const std::string& name, const CarTemplate::Box& box) {
    SceneObject& o = parent.CreateChild(name);
    o.SetLocalPosition(box.center);
    o.AddComponent<BoxCollider>(box.size);
}

}  // namespace

CarController& CarAssembly::Build(SceneObject& root, std::shared_ptr<const CarTemplate> car, const ControllerMaker& make) {
    if (!car || !car->Drivable()) car = std::make_shared<const CarTemplate>(CarTemplate::Stock());
    const CarTemplate& t = *car;
    AddBox(root, "Body", t.body);
    for (size_t i = 0; i < t.extraBoxes.size(); ++i) AddBox(root, "Box" + std::to_string(i + 1), t.extraBoxes[i]);

    SceneObject& wheels = root.CreateChild("Wheels");
    std::vector<CarWheel*> wheelParts;
    for (size_t i = 0; i < t.wheels.size(); ++i) {
        SceneObject& w = wheels.CreateChild(t.wheels[i].name);
        w.SetLocalPosition(t.wheels[i].position);
        wheelParts.push_back(&w.AddComponent<CarWheel>(static_cast<int>(i)));
    }

    SceneObject& lights = root.CreateChild("BrakeLights");
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& light = lights.CreateChild(side < 0 ? "Left" : "Right");
        light.SetLocalPosition(t.body.center + glm::vec3(side * (t.body.size.x * 0.5f - 0.2f), 0.0f, t.body.size.z * 0.5f));
        light.AddComponent<BrakeLight>();
    }

    SceneObject& holder = root.CreateChild("AllAudioSources");
    AudioSource* idle = AddSound(holder, t, "EngineIdle", "engineIdle", true);
    AudioSource* low = AddSound(holder, t, "EngineLow", "engineLow", true);
    AudioSource* lowOff = AddSound(holder, t, "EngineLowOff", "engineLowOff", true);
    AudioSource* high = AddSound(holder, t, "EngineHigh", "engineHigh", true);
    AudioSource* highOff = AddSound(holder, t, "EngineHighOff", "engineHighOff", true);
    AudioSource* brake = AddSound(holder, t, "Brake", "brake", true);
    AudioSource* boost = AddSound(holder, t, "Boost", "boost", false);
    AudioSource* shift = AddSound(holder, t, "GearShift", "gearShift", false);
    AudioSource* start = AddSound(holder, t, "EngineStart", "engineStart", false);
    // Each wheel's skid is heard where that wheel is (the holder sits at the car's origin).
    for (size_t i = 0; i < t.wheels.size(); ++i) {
        wheelParts[i]->skidSound = AddSound(holder, t, "Skid" + t.wheels[i].name, "skid", true);
        wheelParts[i]->skidSound->Obj().SetLocalPosition(t.wheels[i].position);
    }
    boost->SetVolume(1.0f);
    shift->SetVolume(1.0f);
    start->SetVolume(1.0f);

    if (!root.GetComponent<RigidBody>()) root.AddComponent<RigidBody>(t.mass);
    CarController& controller = make ? make(root, car) : root.AddComponent<CarController>(car);
    controller.engineSoundIdle = idle;
    controller.engineSoundLow = low;
    controller.engineSoundLowOff = lowOff;
    controller.engineSoundHigh = high;
    controller.engineSoundHighOff = highOff;
    controller.brakeSound = brake;
    controller.boostSound = boost;
    controller.gearShiftSound = shift;
    controller.engineStartSound = start;
    return controller;
}

Template CarAssembly::MakeTemplate(std::shared_ptr<const CarTemplate> car, ControllerMaker make) {
    const std::string name = car ? car->name : "Car";
    return Template{name, [car = std::move(car), make = std::move(make)](SceneObject& root) { Build(root, car, make); }};
}

}  // namespace rr
