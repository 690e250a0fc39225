// One fixed step of a world with one car and 200 static track pieces: through the vehicle
// kit (a whole engine tick: the car's physics step, the Bullet step, transform sync, wheel
// models and sounds), and the same world built directly in Bullet with the same settings.
// BM_RawBulletExactRaysWorldStep is the raw world again with the kit's exact box ray test
// in place of Bullet's vehicle raycaster, to tell the kit's overhead from that saving.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/assets/AssetPaths.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/ConvexCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RayTester.hpp"
#include "platform/vehicle_kit/CarAssembly.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"

using namespace rr;

namespace {

constexpr int kGrid = 14;  // 196 ground tiles and 4 ramps
constexpr float kTile = 20.0f;
// Untimed steps before measuring, so that the car has landed and is moving when the clock starts.
// Both the kit world and the raw world use the same count.
constexpr int kWarmUpSteps = 150;

// The static local loads the file on the first call and later calls share that template. This
// matters because RawWorld::Step calls it for each wheel inside the timed loop, where a repeated
// load would swamp the physics.
std::shared_ptr<const CarTemplate> ExampleCar() {
    static auto car = [] {
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        return CarTemplate::Load("cars/example_car.json");
    }();
    return car;
}

// Lays the grid out centred on the origin. With 14 tiles of 20, half is 140, so index 0 gives -140
// + 10 = -130 and index 13 gives 260 - 140 + 10 = 130. The tiles are 1 high, so a centre at y =
// -0.5 puts their top at y = 0.
glm::vec3 TileCentre(int i, int j) {
    const float half = kGrid * kTile * 0.5f;
    return {i * kTile - half + kTile * 0.5f, -0.5f, j * kTile - half + kTile * 0.5f};
}

// One ramp near each corner of the ground: the edge is 140 - 15 = 125, bit 0 of k picks the sign
// of x and bit 1 the sign of z. So k = 1 gives (125, 0, -125) and k = 2 gives (-125, 0, 125).
glm::vec3 RampPlace(int k) {
    const float edge = kGrid * kTile * 0.5f - 15.0f;
    return {(k & 1) ? edge : -edge, 0.0f, (k & 2) ? edge : -edge};
}

// Builds the ground from the same TileCentre, RampPlace and Wedge values as RawWorld. A change to
// the layout or the car's start here has to be made there too, or the two timings stop being
// comparable.
void VehicleWorldStep(benchmark::State& state) {
    World world;
    world.SetPhysics(std::make_unique<PhysicsWorld>());
    Scene& scene = world.CreateScene("track");
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            SceneObject& tile = scene.CreateObject("Tile");
            tile.SetPosition(TileCentre(i, j));
            tile.AddComponent<BoxCollider>(glm::vec3(kTile, 1.0f, kTile));
        }
    }
    for (int k = 0; k < 4; ++k) {
        SceneObject& ramp = scene.CreateObject("Ramp");
        ramp.SetPosition(RampPlace(k));
        ramp.AddComponent<ConvexCollider>(ConvexCollider::Wedge(6, 8, 2));
    }
    SceneObject& car = world.Instantiate(CarAssembly::MakeTemplate(ExampleCar()), glm::vec3(0, 0.05f, 30),
                                         glm::quat(1, 0, 0, 0));
    auto* controller = car.GetComponent<CarController>();
    controller->HoldInputs({0.6f, 0.0f, 0.4f, 0.0f, 0.0f});  // round and round on the tiles
    controller->maxSpeed = 150.0f;                           // as fast as the raw car goes
    for (int i = 0; i < kWarmUpSteps; ++i) world.Tick(Clock::kFixedDelta);
    for (auto _ : state) world.Tick(Clock::kFixedDelta);
    // Reported so that a reader can check that the kit car and the raw car were timed at similar
    // speeds.
    state.counters["speed_kmh"] = controller->speed;
}

// Wheel rays through the kit's exact ray test, skipping the chassis.
struct ExactRaycaster : btVehicleRaycaster {
    ExactRaycaster(btCollisionWorld& w, const btCollisionObject& c) : world(w), chassis(c) {}
    // Bullet's vehicle takes a null return as a wheel in the air and any other pointer as ground
    // contact, so the fixed body serves as a plain "hit" marker. The result is filled in only on a
    // hit.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        // Compared by address: the wheel rays start at the car itself and could otherwise report
        // its own chassis as the ground.
        auto hit = RayTester::Closest(world, from, to, [this](const btCollisionObject& o, int) { return &o != &chassis; });
        if (!hit) return nullptr;
        result.m_hitPointInWorld = hit->point;
        result.m_hitNormalInWorld = hit->normal;
        result.m_distFraction = hit->fraction;
        return &btTypedConstraint::getFixedBody();
    }
    // Both are references, so the world and the chassis must outlive this raycaster. RawWorld
    // declares them before it, which makes them die after it.
    btCollisionWorld& world;
    const btCollisionObject& chassis;
};

// The same world in Bullet alone.
struct RawWorld {
    // Declaration order matters from here down: the dispatcher takes the config, and the world
    // takes all four objects above it. Members are destroyed in reverse, so the vehicle goes first
    // and the config last.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btCompoundShape> chassisShape;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    // The bodies and the vehicle are declared after the world and so die before it. They are taken
    // out here, while still alive, because the world holds plain pointers to them.
    ~RawWorld() {
        world.removeAction(vehicle.get());
        world.removeRigidBody(chassis.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    // Mass 0 makes a body static in Bullet. The body keeps a plain pointer to its shape, so the
    // shape is stored in `shapes`; moving the unique_ptr leaves the shape's address unchanged.
    void AddStatic(std::unique_ptr<btCollisionShape> shape, glm::vec3 at) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        shapes.push_back(std::move(shape));
    }

    explicit RawWorld(bool exactRays) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_splitImpulse = true;
        // Penetration is negative in Bullet, so a threshold of 0 sends every overlap through the
        // split impulse, which pushes bodies apart without adding to their speed.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        // Bounds are refreshed for active bodies only, which spares the 200 static pieces that
        // work on every step.
        world.setForceUpdateAllAabbs(false);
        // Bullet boxes take half extents: (10, 0.5, 10) makes a tile of 20 by 1 by 20.
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j)
                AddStatic(std::make_unique<btBoxShape>(btVector3(kTile * 0.5f, 0.5f, kTile * 0.5f)), TileCentre(i, j));
        for (int k = 0; k < 4; ++k) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (glm::vec3 p : ConvexCollider::Wedge(6, 8, 2)) hull->addPoint(btVector3(p.x, p.y, p.z));
            AddStatic(std::move(hull), RampPlace(k));
        }
        BuildCar(*ExampleCar(), exactRays);
    }

    void BuildCar(const CarTemplate& t, bool exactRays) {
        auto box = std::make_unique<btBoxShape>(btVector3(t.body.size.x, t.body.size.y, t.body.size.z) * 0.5f);
        chassisShape = std::make_unique<btCompoundShape>();
        // A Bullet body's origin is its centre of mass, so the box is shifted to sit around that
        // point, and positions taken from the template have centerOfMass subtracted.
        const glm::vec3 c = t.body.center - t.centerOfMass;
        chassisShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)), box.get());
        shapes.push_back(std::move(box));
        btVector3 inertia;
        chassisShape->calculateLocalInertia(t.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(t.mass, nullptr, chassisShape.get(), inertia);
        // The centre of mass height is added because the body's origin lies there; the car's own
        // origin then starts at 0.05, as in the kit world.
        info.m_startWorldTransform.setOrigin(btVector3(0, 0.05f + t.centerOfMass.y, 30));
        chassis = std::make_unique<btRigidBody>(info);
        // Keeps Bullet from putting the car to sleep, which would make its steps cheaper than real
        // driving.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());

        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = t.suspension.stiffness;
        tuning.m_suspensionCompression = t.suspension.compressionDamping;
        tuning.m_suspensionDamping = t.suspension.relaxationDamping;
        // Bullet wants this one in centimetres: a travel of 0.2 m becomes 20.
        tuning.m_maxSuspensionTravelCm = t.suspension.maxTravel * 100.0f;
        tuning.m_maxSuspensionForce = t.suspension.maxForce;
        tuning.m_frictionSlip = t.grip.frictionSlip;
        if (exactRays)
            raycaster = std::make_unique<ExactRaycaster>(world, *chassis);
        else
            raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        // Axis indices for right, up and forward: x, y and z. The wheel's down direction and axle
        // below follow the same axes.
        vehicle->setCoordinateSystem(0, 1, 2);
        // How far the springs give at rest. Bullet multiplies the spring force by the chassis
        // mass, so mass cancels out: four wheels of stiffness 30 give 9.81 / 120, about 0.08 m.
        const float sag = 9.81f / (t.wheels.size() * t.suspension.stiffness);
        for (const CarTemplate::Wheel& w : t.wheels) {
            // The mount sits above the wheel by the loaded spring length, so the wheel rests at
            // the template's position. With a rest length of 0.3 and a sag of 0.08 it is 0.22
            // higher.
            const glm::vec3 m = w.position + glm::vec3(0, t.suspension.restLength - sag, 0) - t.centerOfMass;
            btWheelInfo& info2 = vehicle->addWheel(btVector3(m.x, m.y, m.z), btVector3(0, -1, 0), btVector3(1, 0, 0),
                                                   t.suspension.restLength, w.radius, tuning, w.steer);
            info2.m_rollInfluence = t.suspension.rollInfluence;
        }
        world.addAction(vehicle.get());
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            if (t.wheels[i].drive) vehicle->applyEngineForce(1500.0f, i);
            // Set once and kept for the whole run, as Step changes only the engine force.
            if (t.wheels[i].steer) vehicle->setSteeringValue(-0.2f, i);
        }
    }

    void Step() {
        // A driver holding about the kit car's speed, without which this car would only speed up.
        const float kmh = chassis->getLinearVelocity().length() * 3.6f;
        for (int i = 0; i < vehicle->getNumWheels(); ++i)
            if (ExampleCar()->wheels[i].drive) vehicle->applyEngineForce(kmh < 150.0f ? 1500.0f : 0.0f, i);
        const int substeps = PhysicsWorld::kDefaultSubsteps;
        // With a maximum of 0 substeps Bullet advances by exactly the time passed in, with no
        // accumulator or interpolation. If the count were 2, this would be two steps of half the
        // fixed delta.
        for (int i = 0; i < substeps; ++i) world.stepSimulation(Clock::kFixedDelta / substeps, 0);
    }
};

void RawStep(benchmark::State& state, bool exactRays) {
    RawWorld raw(exactRays);
    for (int i = 0; i < kWarmUpSteps; ++i) raw.Step();
    for (auto _ : state) raw.Step();
    state.counters["speed_kmh"] = raw.chassis->getLinearVelocity().length() * 3.6f;
}

void RawBulletWorldStep(benchmark::State& state) { RawStep(state, false); }
void RawBulletExactRaysWorldStep(benchmark::State& state) { RawStep(state, true); }

}  // namespace

// Name sets what the report shows and what a benchmark filter matches, so the BM_ form is the one
// to use there.
BENCHMARK(VehicleWorldStep)->Name("BM_VehicleWorldStep")->Unit(benchmark::kMicrosecond);
BENCHMARK(RawBulletWorldStep)->Name("BM_RawBulletWorldStep")->Unit(benchmark::kMicrosecond);
BENCHMARK(RawBulletExactRaysWorldStep)->Name("BM_RawBulletExactRaysWorldStep")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
