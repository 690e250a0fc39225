/*
 * Turns a JSON car description into a checked CarTemplate, and also supplies a ready-made car
 * built in code. FromJson starts from a default-built template and passes it through one reader
 * per section; each value falls back to what the template already holds, so an absent key or
 * section leaves the default in place. Ranges are checked as values are read, and rules spanning
 * several fields once all of them are known, with the offending field named through Fail. Order
 * matters in places: the body comes before the extra boxes that borrow from it, and the engine
 * before the sound bands derived from its rpm range.
 */
#include "platform/vehicle_kit/CarTemplate.hpp"

#include "platform/sound/ClipRecipe.hpp"

#include <algorithm>

#include "platform/assets/Assets.hpp"
#include "platform/assets/JsonReader.hpp"

namespace rr {
namespace {

// The test covers the fallback as well as the file's value, so callers must pass a fallback above
// 0. Written as a negated comparison, it also refuses NaN, which v <= 0 would let through.
float Positive(const JsonReader& r, const std::string& key, float fallback) {
    const float v = r.Float(key, fallback);
    if (!(v > 0.0f)) r.Field(key).Fail("must be above 0");
    return v;
}

// For settings where zero has a meaning of its own, such as a beltLine of 0 for no cabin or a
// lowRpm of 0 for a derived band.
float NotNegative(const JsonReader& r, const std::string& key, float fallback) {
    const float v = r.Float(key, fallback);
    if (v < 0.0f) r.Field(key).Fail("must not be negative");
    return v;
}

// Size and center fall back separately, so a box may give just one of them and take the other from
// the fallback.
CarTemplate::Box ReadBox(JsonReader& r, const CarTemplate::Box& fallback) {
    CarTemplate::Box box;
    box.size = r.Vec3("size", fallback.size);
    if (box.size.x <= 0.0f || box.size.y <= 0.0f || box.size.z <= 0.0f) r.Field("size").Fail("must be above 0 on every axis");
    box.center = r.Vec3("center", fallback.center);
    return box;
}

// Works on both (z, bottom, top) and (z, half-width) points because z is component 0 in each.
// Forward is -Z, so front to back means rising z. Equal neighbours are refused too: z values of
// -2, 0, 0 fail at the third point. Lists of none or one pass.
template <typename Point>
void CheckRisingZ(const JsonReader& r, const char* key, const std::vector<Point>& points) {
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i][0] <= points[i - 1][0]) r.Field(key).Fail("stations must run from front to back (z rising)");
}

// The profile decides whether there is a lofted shape at all: without one the defaults are
// returned at once and the other shape keys are not read.
CarTemplate::Shape ReadShape(const JsonReader& r) {
    CarTemplate::Shape s;
    if (!r.Has("profile")) return s;
    s.profile = r.Array("profile", [](JsonReader& p) {
        const glm::vec3 station = p.AsVec3();
        // Here z and y are vector components, not car axes: a station holds (z, bottom, top), so
        // station.z is the top and station.y the bottom.
        if (!(station.z > station.y)) p.Fail("the top must be above the bottom");
        return station;
    });
    // Same minimum as Shape::Lofted(), so a profile accepted here does get lofted.
    if (s.profile.size() < 2) r.Field("profile").Fail("needs at least 2 stations");
    CheckRisingZ(r, "profile", s.profile);
    s.plan = r.ArrayOrEmpty("plan", [](JsonReader& p) {
        const glm::vec2 station = p.AsVec2();
        if (!(station.y > 0.0f)) p.Fail("half-width must be above 0");
        return station;
    });
    CheckRisingZ(r, "plan", s.plan);
    s.beltLine = NotNegative(r, "beltLine", s.beltLine);
    s.roofWidth = Positive(r, "roofWidth", s.roofWidth);
    s.bumper = NotNegative(r, "bumper", s.bumper);
    s.glassColor = r.Vec3("glassColor", s.glassColor);
    s.trimColor = r.Vec3("trimColor", s.trimColor);
    if (r.Has("stripes")) {
        JsonReader stripes = r.Object("stripes");
        s.stripeColor = stripes.Vec3("color", s.stripeColor);
        // The member's default width is 0, meaning no stripes, and Positive would refuse it as a
        // fallback. Naming a stripes object without a width therefore gives 0.25 m stripes.
        s.stripeWidth = Positive(stripes, "width", 0.25f);
    }
    if (r.Has("wing")) {
        JsonReader wing = r.Object("wing");
        s.hasWing = true;
        // Missing wing values come from Box's own defaults (1.8 x 0.6 x 4.2 m), not from the car's
        // body.
        s.wing = ReadBox(wing, s.wing);
    }
    return s;
}

// Name and position are read without a fallback, unlike the dimensions. A wheel that sets none of
// the three flags just rolls: it is not steered, driven or held by the handbrake.
CarTemplate::Wheel ReadWheel(JsonReader& r) {
    CarTemplate::Wheel w;
    w.name = r.String("name");
    w.position = r.Vec3("position");
    w.radius = Positive(r, "radius", w.radius);
    w.width = Positive(r, "width", w.width);
    w.steer = r.Bool("steer", false);
    w.drive = r.Bool("drive", false);
    w.handbrake = r.Bool("handbrake", false);
    return w;
}

void ReadSuspension(const JsonReader& r, CarTemplate::Suspension& s) {
    s.restLength = Positive(r, "restLength", s.restLength);
    s.maxTravel = Positive(r, "maxTravel", s.maxTravel);
    s.stiffness = Positive(r, "stiffness", s.stiffness);
    s.compressionDamping = NotNegative(r, "compressionDamping", s.compressionDamping);
    s.relaxationDamping = NotNegative(r, "relaxationDamping", s.relaxationDamping);
    s.maxForce = Positive(r, "maxForce", s.maxForce);
    s.rollInfluence = NotNegative(r, "rollInfluence", s.rollInfluence);
}

void ReadEngine(const JsonReader& r, CarTemplate::Engine& e) {
    e.maxTorque = Positive(r, "maxTorque", e.maxTorque);
    e.idleRpm = Positive(r, "idleRpm", e.idleRpm);
    e.maxRpm = Positive(r, "maxRpm", e.maxRpm);
    // Compares the final values, whether given or default: an idleRpm of 7500 on its own fails
    // against the default maxRpm of 7000. The derived sound bands rely on this range being above
    // zero.
    if (e.maxRpm <= e.idleRpm) r.Field("maxRpm").Fail("must be above idleRpm");
    if (r.Has("torqueCurve")) {
        // A given curve replaces the default one whole; points are not merged.
        e.torqueCurve = r.Array("torqueCurve", [](JsonReader& p) { return p.AsVec2(); });
        if (e.torqueCurve.empty()) r.Field("torqueCurve").Fail("needs at least one point");
        for (size_t i = 1; i < e.torqueCurve.size(); ++i)
            if (e.torqueCurve[i].x <= e.torqueCurve[i - 1].x)
                r.Field("torqueCurve").Fail("points must rise in rpm share");
    }
    e.maxSpeed = Positive(r, "maxSpeed", e.maxSpeed);
    e.maxReverseSpeed = Positive(r, "maxReverseSpeed", e.maxReverseSpeed);
    e.efficiency = Positive(r, "efficiency", e.efficiency);
    e.coastBrake = NotNegative(r, "coastBrake", e.coastBrake);
}

void ReadGearbox(const JsonReader& r, CarTemplate::Gearbox& g) {
    if (r.Has("ratios")) {
        g.ratios = r.Array("ratios", [](JsonReader& v) {
            const float ratio = v.AsFloat();
            if (!(ratio > 0.0f)) v.Fail("must be above 0");
            return ratio;
        });
        if (g.ratios.empty()) r.Field("ratios").Fail("needs at least one gear");
    }
    g.reverseRatio = Positive(r, "reverseRatio", g.reverseRatio);
    g.finalDrive = Positive(r, "finalDrive", g.finalDrive);
    g.shiftUpRpm = Positive(r, "shiftUpRpm", g.shiftUpRpm);
    g.shiftDownRpm = Positive(r, "shiftDownRpm", g.shiftDownRpm);
    // If the thresholds met or crossed, one rpm could call for both an upshift and a downshift.
    // Defaults count here too: a shiftUpRpm of 2500 alone fails against the default shiftDownRpm
    // of 2800.
    if (g.shiftDownRpm >= g.shiftUpRpm) r.Field("shiftDownRpm").Fail("must be below shiftUpRpm");
    g.shiftTime = NotNegative(r, "shiftTime", g.shiftTime);
}

// Each section is optional, and so is each key inside it, so a template can change a single value,
// such as the handbrake force, and keep its neighbours.
void ReadRest(const JsonReader& r, CarTemplate& t) {
    if (r.Has("brakes")) {
        JsonReader b = r.Object("brakes");
        t.brakes.force = NotNegative(b, "force", t.brakes.force);
        t.brakes.handbrakeForce = NotNegative(b, "handbrakeForce", t.brakes.handbrakeForce);
    }
    if (r.Has("steering")) {
        JsonReader s = r.Object("steering");
        t.steering.maxAngle = Positive(s, "maxAngle", t.steering.maxAngle);
        t.steering.highSpeedAngle = Positive(s, "highSpeedAngle", t.steering.highSpeedAngle);
        t.steering.highSpeedAt = Positive(s, "highSpeedAt", t.steering.highSpeedAt);
        t.steering.rate = Positive(s, "rate", t.steering.rate);
        t.steering.counterSteer = NotNegative(s, "counterSteer", t.steering.counterSteer);
    }
    if (r.Has("grip")) {
        JsonReader g = r.Object("grip");
        t.grip.frictionSlip = Positive(g, "frictionSlip", t.grip.frictionSlip);
        t.grip.handbrakeSlip = Positive(g, "handbrakeSlip", t.grip.handbrakeSlip);
    }
    if (r.Has("aero")) {
        JsonReader a = r.Object("aero");
        t.aero.drag = NotNegative(a, "drag", t.aero.drag);
        t.aero.downforce = NotNegative(a, "downforce", t.aero.downforce);
        t.aero.airUpright = NotNegative(a, "airUpright", t.aero.airUpright);
        t.aero.airDamping = NotNegative(a, "airDamping", t.aero.airDamping);
        t.aero.airSteer = NotNegative(a, "airSteer", t.aero.airSteer);
    }
    if (r.Has("nitrous")) {
        JsonReader n = r.Object("nitrous");
        t.nitrous.enabled = n.Bool("enabled", t.nitrous.enabled);
        t.nitrous.maxSpeed = Positive(n, "maxSpeed", t.nitrous.maxSpeed);
        t.nitrous.forceRatio = NotNegative(n, "forceRatio", t.nitrous.forceRatio);
        t.nitrous.capacity = Positive(n, "capacity", t.nitrous.capacity);
        t.nitrous.refillRate = NotNegative(n, "refillRate", t.nitrous.refillRate);
        t.nitrous.refillDelay = NotNegative(n, "refillDelay", t.nitrous.refillDelay);
    }
}

void ReadEngineSound(const JsonReader& r, CarTemplate::EngineSound& e) {
    r.AllowOnly({"cylinders", "firing", "roughness", "brightness", "lowRpm", "highRpm", "gain"});
    e.cylinders = r.Int("cylinders", e.cylinders, 1, 16);
    // Needs the cylinder count just read, so cylinders must stay ahead of firing.
    e.firing = EngineVoice::ReadFiring(r, e.cylinders);
    e.roughness = r.Float("roughness", e.roughness, 0.0f, 1.0f);
    e.brightness = r.Float("brightness", e.brightness, 0.0f, 1.0f);
    e.lowRpm = NotNegative(r, "lowRpm", e.lowRpm);
    e.highRpm = NotNegative(r, "highRpm", e.highRpm);
    e.gain = r.Float("gain", e.gain, 0.0f, 1.0f);
}

}  // namespace

// With the default engine (idle 900, redline 7000) the derived band is 900 + 6100 / 3, about 2933
// rpm.
float CarTemplate::LowBandRpm() const {
    return engineSound.lowRpm > 0.0f ? engineSound.lowRpm : engine.idleRpm + (engine.maxRpm - engine.idleRpm) / 3.0f;
}

// With the default engine the derived band is 900 + 6100 * 0.75 = 5475 rpm.
float CarTemplate::HighBandRpm() const {
    return engineSound.highRpm > 0.0f ? engineSound.highRpm : engine.idleRpm + (engine.maxRpm - engine.idleRpm) * 0.75f;
}

CarTemplate CarTemplate::FromJson(JsonReader& r) {
    CarTemplate t;
    t.name = r.String("name", t.name);
    t.mass = Positive(r, "mass", t.mass);
    if (r.Has("body")) {
        JsonReader body = r.Object("body");
        t.body = ReadBox(body, t.body);
        t.shape = ReadShape(body);
    }
    // An extra box that leaves out its size or center takes the body's, so the body must already
    // be read.
    t.extraBoxes = r.ArrayOrEmpty("extraBoxes", [&t](JsonReader& b) { return ReadBox(b, t.body); });
    t.centerOfMass = r.Vec3("centerOfMass", t.centerOfMass);
    if (r.Has("colour")) r.Fail("colour", "unknown field; the paint's key is \"color\"");
    t.color = r.Vec3("color", t.color);
    t.driverSeat = r.Vec3("driverSeat", t.driverSeat);
    t.wheels = r.Array("wheels", ReadWheel);
    if (t.wheels.size() < 3) r.Field("wheels").Fail("a car needs at least 3 wheels, got " + std::to_string(t.wheels.size()));
    if (t.DrivenWheelCount() == 0) r.Field("wheels").Fail("no wheel has \"drive\": true");
    if (r.Has("suspension")) ReadSuspension(r.Object("suspension"), t.suspension);
    if (r.Has("engine")) ReadEngine(r.Object("engine"), t.engine);
    if (r.Has("gearbox")) ReadGearbox(r.Object("gearbox"), t.gearbox);
    ReadRest(r, t);
    t.allTiresGrounded = r.Bool("allTiresGrounded", false);
    if (r.Has("sounds")) {
        t.sounds = r.Map("sounds", [](JsonReader& s) {
            // Only the outer type is checked here; the recipe is kept as raw JSON under its sound
            // name.
            if (!s.Json().is_object()) s.Fail("expected a clip recipe object");
            return s.Json();
        });
    }
    if (r.Has("engineSound")) {
        const JsonReader sound = r.Object("engineSound");
        ReadEngineSound(sound, t.engineSound);
        // Must follow the engine section, since idle and any derived band come from it. Giving one
        // band can break the order: with the default engine, a lowRpm of 6000 alone lies above the
        // derived high band of 5475 and fails. Without an engineSound object no check is needed,
        // as a third and three quarters of a positive range always rise from idle.
        if (t.LowBandRpm() <= t.IdleBandRpm() || t.HighBandRpm() <= t.LowBandRpm())
            sound.Fail("the bands must rise: idle rpm < lowRpm < highRpm");
    }
    return t;
}

std::shared_ptr<const CarTemplate> CarTemplate::Load(const std::string& relativePath) {
    return std::make_shared<const CarTemplate>(Assets::LoadFile<CarTemplate>(relativePath));
}

std::shared_ptr<const CarTemplate> CarTemplate::LoadAt(const std::filesystem::path& file) {
    return std::make_shared<const CarTemplate>(Assets::LoadFileAt<CarTemplate>(file));
}

// FromJson enforces the same conditions while reading; this test serves templates filled in code.
// A default-built CarTemplate fails it, having no wheels.
bool CarTemplate::Drivable() const {
    return wheels.size() >= 3 && DrivenWheelCount() > 0 && !gearbox.ratios.empty() && !engine.torqueCurve.empty();
}

CarTemplate CarTemplate::Stock() {
    CarTemplate t;
    t.name = "Stock Car";
    // Values follow Wheel's member order: name, position, radius, width, steer, drive, handbrake.
    // Each centre is as high as the radius (0.34), so the tyres touch y = 0, and the front pair
    // has negative z because forward is -Z.
    t.wheels = {{"FrontLeft", {-0.8f, 0.34f, -1.35f}, 0.34f, 0.24f, true, false, false},
                {"FrontRight", {0.8f, 0.34f, -1.35f}, 0.34f, 0.24f, true, false, false},
                {"RearLeft", {-0.8f, 0.34f, 1.3f}, 0.34f, 0.24f, false, true, true},
                {"RearRight", {0.8f, 0.34f, 1.3f}, 0.34f, 0.24f, false, true, true}};
    return t;
}

int CarTemplate::DrivenWheelCount() const {
    return static_cast<int>(std::count_if(wheels.begin(), wheels.end(), [](const Wheel& w) { return w.drive; }));
}

}  // namespace rr
