/*
 * Builds a whole car under one scene object: colliders, wheels, brake lights and sound sources
 * first, then the rigid body and the controller. Build reads a CarTemplate, hangs the child
 * objects on the root and at the end gives the controller its sound sources and impact clips.
 * Sounds start as JSON recipes, taken from the template or composed from its engine data, and
 * ClipFrom turns them into clips through a cache held by the current EngineState. MakeTemplate
 * wraps the same Build in a callback, so that cars can be made later from one shared CarTemplate.
 */
#include "platform/vehicle_kit/CarAssembly.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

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
    // Keyed by the recipe's JSON text. A null value stands for a recipe that has not produced a
    // clip.
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
};

// Equal recipes share one clip, whichever car or sound name asks for them. A recipe that throws is
// logged and gives null; its cache entry stays null, which the lookup treats as missing, so the
// next request tries it and logs it again.
std::shared_ptr<const AudioClip> ClipFrom(const CarTemplate& car, const std::string& sound, const nlohmann::json& recipe) {
    const std::string key = recipe.dump();
    auto& cache = EngineState::Current().Get<ClipCache>().clips;
    if (auto clip = cache[key]) return clip;
    try {
        auto clip = AudioClip::FromJson(recipe);
        cache[key] = clip;
        return clip;
    } catch (const std::exception& e) {
        Log::Error("car template \"" + car.name + "\": sounds." + sound + ": " + e.what());
        return nullptr;
    }
}

// The car's name as the start of its clips' names ("Rookie" + "EngineIdle").
std::string ClipPrefix(const CarTemplate& car) {
    std::string prefix;
    // Keeps letters and digits: "Rookie GT-2" gives "RookieGT2". The cast matters because isalnum
    // is undefined for negative char values.
    for (char c : car.name)
        if (std::isalnum(static_cast<unsigned char>(c))) prefix += c;
    return prefix;
}

// One working point of the engine: the key of the car's own recipe for it, the ending of a
// generated clip's name, and the rpm and load that a generated loop is made at.
struct EngineBand {
    const char* sound;
    const char* clip;
    float rpm;
    float load;
};

// An engine loop made from the car's engine: about a second of whole engine cycles.
nlohmann::json EngineRecipe(const CarTemplate& car, const EngineBand& band, int index) {
    const CarTemplate::EngineSound& e = car.engineSound;
    const double cycleHz = band.rpm / 120.0;
    // One cycle of a four-stroke engine takes two turns, hence rpm / 120. Rounding to whole cycles
    // lets the loop's end meet its start: 900 rpm is 7.5 Hz, so 8 cycles and a length of 1.067 s.
    // The floor of 4 lengthens slow loops: 300 rpm is 2.5 Hz, so 4 cycles and 1.6 s.
    const double cycles = std::max(4.0, std::round(cycleHz));
    nlohmann::json engine = {{"rpm", band.rpm},
                             {"cylinders", e.cylinders},
                             {"roughness", e.roughness},
                             {"brightness", e.brightness},
                             {"load", band.load}};
    if (!e.firing.empty()) engine["firing"] = e.firing;
    // Gain grows with load: 0.15 gives 0.745 of the car's gain, 1.0 gives the whole of it. The
    // envelope has no attack or release, which would be heard as a dip at each repeat. The name is
    // part of the recipe and so of the cache key, which keeps the loops of differently named cars
    // apart.
    return {{"name", ClipPrefix(car) + band.clip},
            {"length", cycles / cycleHz},
            {"loop", true},
            {"gain", e.gain * (0.7f + 0.3f * band.load)},
            {"layers",
             {{{"type", "engine"},
               {"engine", engine},
               {"seed", 11 + index},
               {"envelope", {{"attack", 0}, {"release", 0}}}}}}};
}

// A sound the car leaves out gives null without an error. AddSound still makes a source for it, so
// code that plays a source has to check its clip first.
std::shared_ptr<const AudioClip> ClipFor(const CarTemplate& car, const std::string& sound) {
    auto recipe = car.sounds.find(sound);
    if (recipe == car.sounds.end()) return nullptr;
    return ClipFrom(car, sound, recipe->second);
}

// The engine loop for a band: the car file's own recipe if it has one, else made from its engine.
std::shared_ptr<const AudioClip> EngineClip(const CarTemplate& car, const EngineBand& band, int index) {
    if (car.sounds.contains(band.sound)) return ClipFor(car, band.sound);
    return ClipFrom(car, band.sound, EngineRecipe(car, band, index));
}

// The skid for one wheel: the same recipe with its own noise and a slightly different
// squeal, so four sliding tyres do not play one sound in phase.
std::shared_ptr<const AudioClip> SkidClip(const CarTemplate& car, size_t wheel) {
    auto recipe = car.sounds.find("skid");
    if (recipe == car.sounds.end()) return nullptr;
    // Work on a copy, because the template is const and shared between cars.
    nlohmann::json own = recipe->second;
    if (own.contains("layers") && own["layers"].is_array()) {
        for (nlohmann::json& layer : own["layers"]) {
            if (!layer.is_object()) continue;
            const std::string type = layer.value("type", "");
            // A noise layer without a seed counts as seed 1, so wheels 0 to 3 get 1, 102, 203 and
            // 304. A tone of 800 Hz becomes 849.6 Hz on wheel 2. The changed recipe has its own
            // text, and with it its own cache entry.
            if (type == "noise") layer["seed"] = layer.value("seed", 1) + 101 * int(wheel);
            if (type == "tone" && layer.contains("freq") && layer["freq"].is_number())
                layer["freq"] = layer["freq"].get<double>() * (1.0 + 0.031 * double(wheel));
        }
    }
    return ClipFrom(car, "skid", own);
}

AudioSource& NewSource(SceneObject& holder, const std::string& name, std::shared_ptr<const AudioClip> clip, bool loop,
                       SoundCategory category) {
    auto& source = holder.CreateChild(name).AddComponent<AudioSource>();
    source.clip = std::move(clip);
    source.loop = loop;
    source.category = category;
    // Sources start silent; a loop stays so until something raises its volume.
    source.SetVolume(0.0f);
    return source;
}

AudioSource* AddSound(SceneObject& holder, const CarTemplate& car, const std::string& name, const std::string& sound,
                      bool loop, SoundCategory category = SoundCategory::Car) {
    return &NewSource(holder, name, ClipFor(car, sound), loop, category);
}

AudioSource* AddEngine(SceneObject& holder, const CarTemplate& car, const std::string& name, const EngineBand& band,
                       int index) {
    return &NewSource(holder, name, EngineClip(car, band, index), true, SoundCategory::Car);
}

void AddBox(SceneObject& parent, const std::string& name, const CarTemplate::Box& box) {
    SceneObject& o = parent.CreateChild(name);
    o.SetLocalPosition(box.center);
    o.AddComponent<BoxCollider>(box.size);
}

}  // namespace

CarController& CarAssembly::Build(SceneObject& root, std::shared_ptr<const CarTemplate> car, const ControllerMaker& make) {
    // The replacement goes into car itself, so the controller made below receives the same
    // template that the parts were built from.
    if (!car || !car->Drivable()) car = std::make_shared<const CarTemplate>(CarTemplate::Stock());
    const CarTemplate& t = *car;
    AddBox(root, "Body", t.body);
    for (size_t i = 0; i < t.extraBoxes.size(); ++i) AddBox(root, "Box" + std::to_string(i + 1), t.extraBoxes[i]);

    SceneObject& wheels = root.CreateChild("Wheels");
    std::vector<CarWheel*> wheelParts;
    for (size_t i = 0; i < t.wheels.size(); ++i) {
        SceneObject& w = wheels.CreateChild(t.wheels[i].name);
        w.SetLocalPosition(t.wheels[i].position);
        // The wheel's index is its place in the template's list. wheelParts keeps that order too,
        // and the skid loop below relies on it.
        wheelParts.push_back(&w.AddComponent<CarWheel>(static_cast<int>(i)));
    }

    SceneObject& lights = root.CreateChild("BrakeLights");
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& light = lights.CreateChild(side < 0 ? "Left" : "Right");
        // Forward is -Z, so adding half the length puts the lights at the back. A body 1.8 wide
        // and 4.2 long gets them 0.7 to either side and 2.1 behind its centre.
        light.SetLocalPosition(t.body.center + glm::vec3(side * (t.body.size.x * 0.5f - 0.2f), 0.0f, t.body.size.z * 0.5f));
        light.AddComponent<BrakeLight>();
    }

    // CarController::OnCreated finds the holder by this exact name, so the two must change
    // together.
    SceneObject& holder = root.CreateChild("AllAudioSources");
    // The low and high bands each come twice at the same rpm, once at full load and once nearly
    // unloaded, so the mix can fade between them without a jump in pitch.
    const EngineBand bands[] = {{"engineIdle", "EngineIdle", t.IdleBandRpm(), 0.2f},
                                {"engineLow", "EngineLow", t.LowBandRpm(), 1.0f},
                                {"engineLowOff", "EngineLowOff", t.LowBandRpm(), 0.15f},
                                {"engineHigh", "EngineHigh", t.HighBandRpm(), 1.0f},
                                {"engineHighOff", "EngineHighOff", t.HighBandRpm(), 0.15f}};
    AudioSource* idle = AddEngine(holder, t, "EngineIdle", bands[0], 0);
    AudioSource* low = AddEngine(holder, t, "EngineLow", bands[1], 1);
    AudioSource* lowOff = AddEngine(holder, t, "EngineLowOff", bands[2], 2);
    AudioSource* high = AddEngine(holder, t, "EngineHigh", bands[3], 3);
    AudioSource* highOff = AddEngine(holder, t, "EngineHighOff", bands[4], 4);
    AudioSource* brake = AddSound(holder, t, "Brake", "brake", true);
    AudioSource* boost = AddSound(holder, t, "Boost", "boost", false);
    AudioSource* boostLoop = AddSound(holder, t, "BoostLoop", "boostLoop", true);
    AudioSource* boostTail = AddSound(holder, t, "BoostTail", "boostTail", false);
    AudioSource* shift = AddSound(holder, t, "GearShift", "gearShift", false, SoundCategory::Effect);
    AudioSource* start = AddSound(holder, t, "EngineStart", "engineStart", false);
    AudioSource* impacts = AddSound(holder, t, "Impacts", "landing", false, SoundCategory::Effect);
    // Each wheel's skid is heard where that wheel is (the holder sits at the car's origin).
    for (size_t i = 0; i < t.wheels.size(); ++i) {
        wheelParts[i]->skidSound = &NewSource(holder, "Skid" + t.wheels[i].name, SkidClip(t, i), true, SoundCategory::Car);
        wheelParts[i]->skidSound->Obj().SetLocalPosition(t.wheels[i].position);
    }
    // NewSource left these at zero. The controller plays the boost, shift and start sources
    // without setting their volume, so they would stay silent without this. Engine, brake and skid
    // loops remain at zero.
    for (AudioSource* oneShot : {boost, boostLoop, boostTail, shift, start, impacts}) oneShot->SetVolume(1.0f);

    // Added ahead of the controller, which adds a body of its own when it finds none. A body
    // already on the root is kept.
    if (!root.GetComponent<RigidBody>()) root.AddComponent<RigidBody>(t.mass);
    CarController& controller = make ? make(root, car) : root.AddComponent<CarController>(car);
    // The sources are handed over after the controller has been made, so its constructor cannot
    // use them.
    controller.engineSoundIdle = idle;
    controller.engineSoundLow = low;
    controller.engineSoundLowOff = lowOff;
    controller.engineSoundHigh = high;
    controller.engineSoundHighOff = highOff;
    controller.brakeSound = brake;
    controller.boostSound = boost;
    controller.boostLoopSound = boostLoop;
    controller.boostTailSound = boostTail;
    controller.impactSound = impacts;
    // Landing, scrape and hit share the one impact source; the controller picks the clip for each
    // knock.
    controller.landingClip = ClipFor(t, "landing");
    controller.scrapeClip = ClipFor(t, "scrape");
    controller.hitClip = ClipFor(t, "hit");
    controller.gearShiftSound = shift;
    controller.engineStartSound = start;
    return controller;
}

Template CarAssembly::MakeTemplate(std::shared_ptr<const CarTemplate> car, ControllerMaker make) {
    // The name is copied before car is moved into the callback. A null car is allowed: it is named
    // "Car" here, and Build replaces it with the stock car.
    const std::string name = car ? car->name : "Car";
    return Template{name, [car = std::move(car), make = std::move(make)](SceneObject& root) { Build(root, car, make); }};
}

}  // namespace rr
