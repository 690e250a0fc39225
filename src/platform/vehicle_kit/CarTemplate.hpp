#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rr {

class JsonReader;

// A car as data: body, wheels, suspension, engine, gearbox, brakes, steering, nitrous and
// sounds, read from a JSON car template (see assets/cars/example_car.json). Every field but
// the wheels has a default, so a template says only what makes its car different.
// Lengths in metres, masses in kg, forces in N, torques in N·m, speeds in km/h, angles in
// degrees, car frame: +X right, +Y up, forward is -Z.
struct CarTemplate {
    struct Box {
        glm::vec3 size{1.8f, 0.6f, 4.2f};
        glm::vec3 center{0.0f, 0.55f, 0.0f};
    };
    // The drawn body's shape, lofted through side stations and half-widths (car frame). Without
    // a profile the body and its extra boxes are drawn as the boxes they collide as.
    struct Shape {
        std::vector<glm::vec3> profile;  // (z, bottom, top), front to back
        std::vector<glm::vec2> plan;     // (z, half-width), front to back; none: the body's half-width
        float beltLine = 0.0f;           // where the glass begins (0: no cabin)
        float roofWidth = 0.8f;          // the cabin's top, as a share of the half-width below it
        float bumper = 0.15f;            // height of the bumpers at both ends
        glm::vec3 glassColor{0.1f, 0.14f, 0.2f};
        glm::vec3 trimColor{0.12f, 0.12f, 0.13f};
        glm::vec3 stripeColor{1.0f};
        float stripeWidth = 0.0f;  // a pair of racing stripes over the top, each this wide (0: none)
        bool hasWing = false;      // a rear wing on two struts, in the trim colour
        Box wing;
        bool Lofted() const { return profile.size() >= 2; }
    };
    struct Wheel {
        std::string name;
        glm::vec3 position{0.0f};  // wheel centre with the car standing on its wheels
        float radius = 0.34f;
        float width = 0.24f;
        bool steer = false;
        bool drive = false;
        bool handbrake = false;
    };
    struct Suspension {
        float restLength = 0.3f;
        float maxTravel = 0.25f;
        // Bullet's units: per kg of car, so one value suits a light or a heavy car.
        float stiffness = 30.0f;
        float compressionDamping = 2.2f;
        float relaxationDamping = 3.2f;
        float maxForce = 60000.0f;
        float rollInfluence = 0.08f;
    };
    struct Engine {
        float maxTorque = 380.0f;
        float idleRpm = 900.0f;
        float maxRpm = 7000.0f;
        // (rpm / maxRpm, share of maxTorque), rising in rpm.
        std::vector<glm::vec2> torqueCurve{{0.0f, 0.55f}, {0.35f, 0.85f}, {0.7f, 1.0f}, {1.0f, 0.8f}};
        float maxSpeed = 220.0f;
        float maxReverseSpeed = 40.0f;
        float efficiency = 0.85f;
        float coastBrake = 600.0f;  // engine braking and rolling resistance off the throttle
    };
    struct Gearbox {
        std::vector<float> ratios{3.3f, 2.1f, 1.5f, 1.15f, 0.92f};
        float reverseRatio = 3.2f;
        float finalDrive = 3.6f;
        float shiftUpRpm = 6300.0f;
        float shiftDownRpm = 2800.0f;
        float shiftTime = 0.2f;  // seconds without drive while the gear changes
    };
    struct Brakes {
        float force = 9000.0f;           // whole car, full pedal
        float handbrakeForce = 7000.0f;  // handbrake wheels together
    };
    struct Steering {
        float maxAngle = 35.0f;
        float highSpeedAngle = 10.0f;
        float highSpeedAt = 140.0f;  // km/h at which the lock has narrowed to highSpeedAngle
        float rate = 4.0f;           // full lock per second, either way
        float counterSteer = 0.5f;   // share of the rear's slide steered against
    };
    struct Grip {
        float frictionSlip = 2.2f;
        float handbrakeSlip = 1.0f;  // rear grip while the handbrake is pulled
    };
    struct Aero {
        float drag = 0.42f;       // N per (m/s)²
        float downforce = 1.2f;   // N per (m/s)², while on the ground
        float airUpright = 3.0f;  // how hard the car rights itself in the air (1/s²)
        float airDamping = 1.5f;  // how fast airborne spin dies down (1/s)
        float airSteer = 1.2f;    // yaw rate in the air at full steer (rad/s)
    };
    struct Nitrous {
        bool enabled = true;
        float maxSpeed = 250.0f;   // the boost pushes only below this
        float forceRatio = 6.0f;   // m/s² while it pushes
        float capacity = 4.0f;     // seconds of boost in a full tank
        float refillRate = 0.2f;   // tank shares per second
        float refillDelay = 1.0f;  // seconds after boosting before refilling starts
    };

    // What the engine sounds like. Its loops are made at three rpm bands (idle, low, high),
    // on and off the throttle, all from this one engine, so the bands agree in pitch when
    // each is played at rpm / its band's rpm.
    struct EngineSound {
        int cylinders = 4;
        std::vector<float> firing;  // share of the cycle at which each cylinder fires; empty: evenly
        float roughness = 0.12f;    // 0 smooth .. 1 lumpy
        float brightness = 0.5f;    // 0 muffled .. 1 raspy
        float lowRpm = 0.0f;        // 0: a third of the way from idle to the redline
        float highRpm = 0.0f;       // 0: three quarters of the way
        float gain = 0.8f;
    };

    std::string name = "Car";
    float mass = 1200.0f;
    Box body;
    Shape shape;
    std::vector<Box> extraBoxes;  // cabin, spoiler
    glm::vec3 centerOfMass{0.0f, 0.25f, 0.0f};
    glm::vec3 color{0.8f, 0.1f, 0.1f};
    glm::vec3 driverSeat{-0.35f, 1.1f, 0.1f};
    std::vector<Wheel> wheels;
    Suspension suspension;
    Engine engine;
    Gearbox gearbox;
    Brakes brakes;
    Steering steering;
    Grip grip;
    Aero aero;
    Nitrous nitrous;
    EngineSound engineSound;
    bool allTiresGrounded = false;
    // Clip recipes by sound name: engineIdle, engineLow, engineLowOff, engineHigh,
    // engineHighOff, brake, skid, boost, boostLoop, boostTail, gearShift, engineStart,
    // landing, scrape, hit (all optional; the engine loops are made from engineSound
    // unless given here).
    std::map<std::string, nlohmann::json> sounds;

    static CarTemplate FromJson(JsonReader& r);
    // assets/<relativePath>, which must stay inside the data folder; throws AssetError.
    static std::shared_ptr<const CarTemplate> Load(const std::string& relativePath);
    // A file the program names itself, anywhere (a tool's or a test's own car).
    static std::shared_ptr<const CarTemplate> LoadAt(const std::filesystem::path& file);

    int DrivenWheelCount() const;
    // The rpm each engine loop was made at: idle, low and high.
    float IdleBandRpm() const { return engine.idleRpm; }
    float LowBandRpm() const;
    float HighBandRpm() const;
    // At least 3 wheels with one driven, a gear and a torque curve.
    bool Drivable() const;
    // A four-wheeled rear-drive car with every default.
    static CarTemplate Stock();
};

}  // namespace rr
