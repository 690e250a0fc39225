/*
 * Drives a car on Bullet's raycast vehicle and feeds its sounds. In a physics step OnPhysicsStep
 * reads the body's motion, takes inputs from the autopilot, held values or devices, spends
 * nitrous, and lets EngineStep choose direction and gear, move the rpm and set wheel forces and
 * steering. The vehicle is registered with the physics world as an action and calls back
 * CaptureWheels, whose wheel states decide grounding for shifting, landing and air control. The
 * vehicle is built in OnCreated, registered in OnEnabled and must be unregistered before it is
 * freed. EngineSoundStep works from the rpm and pedals the last EngineStep left behind.
 */
#include "platform/vehicle_kit/CarController.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Clock.hpp"
#include "platform/core/Collision.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/ui/InputBindings.hpp"
#include "platform/vehicle_kit/Autopilot.hpp"
#include "platform/vehicle_kit/MobileInput.hpp"
#include "platform/vehicle_kit/RaycastVehicle.hpp"
#include "platform/vehicle_kit/VehicleRaycaster.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"

namespace rr {
namespace {

constexpr float kKmh = 3.6f;
constexpr float kGravity = 9.81f;
// Turns rad/s into revolutions per minute: 60 / 2π, about 9.55.
constexpr float kRpmPerRadPerSecond = 60.0f / (2.0f * glm::pi<float>());
// Below this speed a held brake pedal selects reverse (and the throttle selects forward).
constexpr float kReverseSwitchSpeed = 5.0f;
// Above this a pedal counts as pressed, below it as released, when choosing between forward and
// reverse.
constexpr float kPedalDeadZone = 0.1f;
// How fast the engine's rpm follows its target (1/s).
constexpr float kRpmResponse = 10.0f;
// Counter-steering starts above this drift angle (radians) and speed (km/h).
constexpr float kCounterSteerAngle = 0.1f;
constexpr float kCounterSteerSpeed = 15.0f;
// Sideways speed at a tyre (m/s) that counts as a full slide, for skid sounds.
constexpr float kFullSlideSpeed = 6.0f;
// How fast airborne yaw follows the steering (1/s).
constexpr float kAirYawResponse = 2.0f;

// Reads a curve by straight lines between its points and holds the end values outside them. With
// points (0.2, 0.6) and (0.6, 1.0), x = 0.3 gives 0.7. The curve must have at least one point,
// with x ascending.
float TorqueShare(const std::vector<glm::vec2>& curve, float x) {
    if (x <= curve.front().x) return curve.front().y;
    for (size_t i = 1; i < curve.size(); ++i) {
        if (x <= curve[i].x) {
            // The earlier tests have put x above the previous point and at or below this one, so
            // the divisor is positive even where two points share an x.
            const float t = (x - curve[i - 1].x) / (curve[i].x - curve[i - 1].x);
            return glm::mix(curve[i - 1].y, curve[i].y, t);
        }
    }
    return curve.back().y;
}

// Starts a loop the first time it is audible and from then on just adjusts it. Zero volume does
// not stop it, so it comes back without starting again from its beginning.
void SetLoop(AudioSource* source, float volume, float pitch) {
    if (!source) return;
    source->SetVolume(volume);
    source->pitch = pitch;
    if (volume > 0.0f && source->clip && !source->IsPlaying()) source->Play();
}

}  // namespace

// From here on template_ is not null and can drive; the rest of the class dereferences it without
// checking.
CarController::CarController(std::shared_ptr<const CarTemplate> car) : template_(std::move(car)) {
    if (template_ && template_->Drivable())
        engineMix_ = EngineSoundMix({template_->IdleBandRpm(), template_->LowBandRpm(), template_->HighBandRpm()});
    // A template made in code skips the checks a JSON template passes; one that cannot
    // drive is replaced by the stock layout rather than crash the step.
    if (!template_ || !template_->Drivable()) {
        Log::Error("car template \"" + (template_ ? template_->name : std::string("(none)")) +
                   "\" cannot drive (it needs 3 wheels, a driven one, gears and a torque curve); using the stock car");
        template_ = std::make_shared<const CarTemplate>(CarTemplate::Stock());
    }
    // The steps read these copies and not the template, so changing them affects this car alone
    // and not others sharing the template.
    useNos = template_->nitrous.enabled;
    nosMaxSpeed = template_->nitrous.maxSpeed;
    nosForceRatio = template_->nitrous.forceRatio;
    maxSpeed = template_->engine.maxSpeed;
}

CarController::~CarController() = default;

// ---- life ------------------------------------------------------------------------------

void CarController::OnCreated() {
    // Takes the body that is already on the object, or adds one, and sets the template's mass on
    // it either way.
    body_ = GetComponent<RigidBody>();
    if (!body_) body_ = &Obj().AddComponent<RigidBody>(template_->mass);
    body_->SetMass(template_->mass);
    body_->SetCenterOfMass(template_->centerOfMass);
    // Bullet stops moving a sleeping body, and the impulses of its raycast vehicle do not wake it,
    // so a parked car could fail to pull away.
    body_->SetSleepingAllowed(false);
    audioHolder_ = Obj().Find("AllAudioSources");
    // Sized before the vehicle exists, because CaptureWheels walks this list and uses the same
    // index for Bullet's wheels.
    wheels_.assign(template_->wheels.size(), WheelState{});
    BuildVehicle();
}

void CarController::BuildVehicle() {
    btRigidBody& chassis = body_->Native();
    PhysicsWorld& physics = PhysicsWorld::Require();
    // Held as a reference that can come back null; later uses check Get() before touching the
    // world.
    physics_ = physics.Ref();
    const CarTemplate& t = *template_;

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = t.suspension.stiffness;
    tuning.m_suspensionCompression = t.suspension.compressionDamping;
    tuning.m_suspensionDamping = t.suspension.relaxationDamping;
    // Bullet takes the travel in centimetres: 0.2 m is passed as 20.
    tuning.m_maxSuspensionTravelCm = t.suspension.maxTravel * 100.0f;
    tuning.m_maxSuspensionForce = t.suspension.maxForce;
    tuning.m_frictionSlip = t.grip.frictionSlip;

    raycaster_ = std::make_unique<VehicleRaycaster>(physics.Native(), chassis);
    // The vehicle keeps plain pointers to the chassis and the raycaster, so both must outlive it.
    vehicle_ = std::make_unique<RaycastVehicle>(tuning, &chassis, raycaster_.get(), [this] { CaptureWheels(); });
    // Axis numbers for right, up and forward: X, Y and Z.
    vehicle_->setCoordinateSystem(0, 1, 2);
    // With the axle along +X, Bullet's rolling direction (up × axle) is -Z: the car's forward.
    const btVector3 down(0, -1, 0);
    const btVector3 axle(1, 0, 0);
    // Wheel positions are where the wheels sit with the car standing on them, so mount
    // each one lower by the suspension's sag under the car's weight.
    const float sag = std::min(kGravity / (static_cast<float>(t.wheels.size()) * t.suspension.stiffness),
                               t.suspension.maxTravel);
    for (const CarTemplate::Wheel& w : t.wheels) {
        // Bullet scales its spring force by the chassis mass, so mass drops out of the sag: four
        // wheels at stiffness 25 sink 9.81 / (4 * 25) = 0.098 m. With a rest length of 0.3 the
        // mount then sits 0.202 m above the wheel. The centre of mass is subtracted because
        // Bullet's chassis frame has its origin there.
        const glm::vec3 mount = w.position + glm::vec3(0, t.suspension.restLength - sag, 0) - t.centerOfMass;
        btWheelInfo& info =
            vehicle_->addWheel(ToBt(mount), down, axle, t.suspension.restLength, w.radius, tuning, w.steer);
        // Scales the height at which a tyre's side force acts on the chassis; lower values make
        // the car lean less in corners.
        info.m_rollInfluence = t.suspension.rollInfluence;
    }
}

// actionAdded_ keeps the vehicle from being registered twice, which would run it twice per Bullet
// step.
void CarController::OnEnabled() {
    PhysicsWorld* physics = physics_.Get();
    if (vehicle_ && physics && !actionAdded_) {
        physics->AddAction(*vehicle_);
        actionAdded_ = true;
    }
}

// The flag is cleared even if the world is already gone, so a later OnEnabled can register again.
void CarController::OnDisabled() {
    PhysicsWorld* physics = physics_.Get();
    if (vehicle_ && physics && actionAdded_) physics->RemoveAction(*vehicle_);
    actionAdded_ = false;
}

// Order matters: first the world lets go of the vehicle, then the vehicle is freed, and last the
// raycaster it points to.
void CarController::OnDestroyed() {
    OnDisabled();
    vehicle_.reset();
    raycaster_.reset();
}

// ---- operations ------------------------------------------------------------------------

void CarController::StartEngine() {
    // A stopped engine is heard starting; one that was already cranking has been.
    if (!engineRunning && !starting_) PlayEngineStartSound();
    // Drops a delayed start that is still waiting, so it cannot fire after this one. When the
    // delayed start itself calls this, starting_ is still true and the sound is not played twice.
    CancelInvoke("StartEngine");
    starting_ = false;
    engineRunning = true;
}

// Cranks first: the start sound plays at once and the engine runs after the delay. Calls while it
// is cranking or running are ignored, and a delay of zero or less starts it immediately.
void CarController::StartEngine(float delay) {
    if (engineRunning || starting_) return;
    if (delay <= 0.0f) {
        StartEngine();
        return;
    }
    starting_ = true;
    PlayEngineStartSound();
    Invoke("StartEngine", delay, [this] { StartEngine(); });
}

void CarController::KillEngine() {
    // Without this, an engine killed while cranking would still start when the delay ran out.
    CancelInvoke("StartEngine");
    starting_ = false;
    engineRunning = false;
}

void CarController::HoldInputs(const DriveInputs& inputs) {
    // Clamped once here, because GatherInputs uses the held values as they are. They stay in force
    // until replaced or released.
    held_ = inputs.Clamped();
    holding_ = true;
}

void CarController::ReleaseInputs() {
    held_ = DriveInputs{};
    holding_ = false;
}

void CarController::SetAutopilot(std::shared_ptr<Autopilot> autopilot) {
    // Removing an autopilot also releases its last inputs, which would otherwise keep driving the
    // car. Passing null when there was none leaves inputs held by another caller alone.
    const bool had = autopilot_ != nullptr;
    autopilot_ = std::move(autopilot);
    if (had && !autopilot_) ReleaseInputs();
}

// Motion, spin and steering are cleared along with the move, so the car does not carry its old
// speed to the new place.
void CarController::Teleport(glm::vec3 position, glm::quat rotation) {
    Obj().SetPositionAndRotation(position, rotation);
    body_->SetVelocity(glm::vec3(0.0f));
    body_->SetAngularVelocity(glm::vec3(0.0f));
    body_->SetPosition(position);
    steerAngle = 0.0f;
    // Puts the springs back to rest length; compression left from the old place would otherwise
    // push the car on arrival.
    if (vehicle_) vehicle_->resetSuspension();
    ++teleports_;
}

// ---- queries ---------------------------------------------------------------------------

int CarController::GearCount() const { return static_cast<int>(template_->gearbox.ratios.size()); }
int CarController::WheelCount() const { return static_cast<int>(wheels_.size()); }

int CarController::GroundedWheelCount() const {
    return static_cast<int>(std::count_if(wheels_.begin(), wheels_.end(), [](const WheelState& w) { return w.grounded; }));
}

// wheels_ and the template's wheels share their order, so one index serves both.
bool CarController::AnyDrivenWheelGrounded() const {
    for (size_t i = 0; i < wheels_.size(); ++i)
        if (template_->wheels[i].drive && wheels_[i].grounded) return true;
    return false;
}

// The largest steering angle in degrees, narrowing with speed. With 35 at rest and 10 from 150
// km/h on, 75 km/h allows 22.5.
float CarController::SteerLimit() const {
    const CarTemplate::Steering& s = template_->steering;
    return glm::mix(s.maxAngle, s.highSpeedAngle, std::clamp(speed / s.highSpeedAt, 0.0f, 1.0f));
}

void CarController::WheelPose(int index, glm::vec3& position, glm::quat& rotation) const {
    if (!vehicle_ || index < 0 || index >= vehicle_->getNumWheels()) {
        // With no vehicle yet, the pose is the template's standing position. The index must name a
        // wheel of the template, or at() throws.
        position = Obj().TransformPoint(template_->wheels.at(static_cast<size_t>(index)).position);
        rotation = Obj().Rotation();
        return;
    }
    // Recomputed from the chassis as it is now, because the stored wheel transform dates from the
    // last time it was updated.
    vehicle_->updateWheelTransform(index, false);
    position = ToGlm(vehicle_->getWheelTransformWS(index).getOrigin());
    const btWheelInfo& info = vehicle_->getWheelInfo(index);
    // Read from right to left: the wheel first rolls about its axle, then that axle is turned by
    // the steering, then the car's rotation applies. Swapping the last two would make a steered
    // wheel wobble as it rolls.
    rotation = Obj().Rotation() * glm::angleAxis(info.m_steering, glm::vec3(0, 1, 0)) *
               glm::angleAxis(info.m_rotation, glm::vec3(1, 0, 0));
}

SceneObject* CarController::AudioHolder() const { return audioHolder_.Get(); }

// ---- the physics step ------------------------------------------------------------------

void CarController::OnPhysicsStep() {
    // Order matters below. Speed is read first because steering, direction and shifting depend on
    // it, BoostStep sets the boostInput that EngineStep turns into force, and InAirStep uses the
    // steering EngineStep stored.
    if (!vehicle_) return;
    ++physicsSteps_;
    ReadMotion();
    // The autopilot drives through the held inputs, so GatherInputs treats it like other held
    // values and canControl can still overrule it.
    if (autopilot_) HoldInputs(autopilot_->Drive(*this));
    GatherInputs();
    BoostStep();
    EngineStep();
    AfterEngineStep();
    if (IsInAir()) InAirStep();
    sinceImpact_ += Clock::kFixedDelta;
    sinceLanding_ += Clock::kFixedDelta;
    if (!AnyWheelGrounded()) {
        airborne_ += Clock::kFixedDelta;
        // Remembers the sinking speed from the last step in the air; once the wheels touch, the
        // suspension has begun to take it away. A rising car counts as 0.
        fallSpeed_ = std::max(0.0f, -body_->Velocity().y);
    } else {
        // Short hops over bumps stay under this time and make no landing sound.
        if (airborne_ >= kLandingAfterSeconds) Land(fallSpeed_);
        airborne_ = 0.0f;
    }
}

// Clearing airborne_ matters when the body touches down before the wheels: their contact a moment
// later then does not count as a second landing.
void CarController::Land(float speed) {
    PlayImpact(landingClip, speed);
    sinceLanding_ = 0.0f;
    airborne_ = 0.0f;
}

void CarController::OnCollisionBegan(const Collision& collision) {
    // Only the speed into what was hit makes a knock: sliding along a rail at full speed is a
    // scrape, not a crash.
    const glm::vec3 v = body_->Velocity();
    // The smaller of the two speeds, so neither a fast slide along a wall nor a moving object that
    // barely touches the car is heard as a heavy knock.
    const float into = std::min(collision.relativeSpeed, std::abs(glm::dot(v, collision.normal)));
    // The body touching down first after a jump is the landing itself, and the bumps while
    // the car settles belong to it: a landing is one knock.
    if (airborne_ >= kLandingAfterSeconds) {
        // The body may strike harder than the car was falling, for instance nose first into a
        // slope, so the larger speed sets the loudness.
        Land(std::max(fallSpeed_, into));
        return;
    }
    if (sinceLanding_ < kLandingSettleSeconds) return;
    // Ground under the wheels is the landing's business; a knock on the side is a scrape
    // when the car slides along what it hit, else a hit.
    if (std::abs(collision.normal.y) > 0.7f) return;
    // The part of the velocity along the surface. Sliding at 20 m/s with 3 into the wall is a
    // scrape, as 20 > 6, and sounds like a speed of 10; sliding at 5 with 3 into it is a hit at 3.
    const float along = glm::length(v - collision.normal * glm::dot(v, collision.normal));
    const bool glancing = along > 2.0f * into;
    PlayImpact(glancing ? scrapeClip : hitClip, glancing ? along * 0.5f : into);
}

void CarController::PlayImpact(const std::shared_ptr<const AudioClip>& clip, float speed) {
    // The gap keeps a burst of contacts from stacking sounds. It is counted from the last impact
    // that got through these checks, so ignored contacts do not extend it.
    if (!clip || !impactSound || speed < kImpactAudibleSpeed || sinceImpact_ < kImpactGapSeconds) return;
    sinceImpact_ = 0.0f;
    // Rises from the audible speed to the full speed. The floor of 0.1 keeps a knock that is just
    // audible from playing at zero.
    const float strength = std::clamp((speed - kImpactAudibleSpeed) / (kImpactFullSpeed - kImpactAudibleSpeed), 0.1f, 1.0f);
    impactSound->SetVolume(soundVolume);
    impactSound->PlayOneShot(clip, strength);
}

void CarController::ReadMotion() {
    glm::vec3 v = body_->Velocity();
    // Bullet's raycast vehicle pushes the chassis after the step has moved it, so between
    // steps a car standing still carries one Bullet step of suspension push against gravity
    // (0.1 m/s upwards at 100 Hz). The velocity the next step moves it with has gravity back in.
    PhysicsWorld* physics = physics_.Get();
    if (physics && !body_->IsKinematic() && body_->UseGravity()) v += physics->Gravity() * physics->SubstepDelta();
    // Mind the units: speed is in km/h and has no sign, while forwardSpeed_ is in m/s and negative
    // when the car rolls backwards.
    speed = glm::length(v) * kKmh;
    forwardSpeed_ = glm::dot(v, Obj().Forward());
}

// One source wins outright: held inputs replace the devices instead of adding to them, and without
// canControl both are ignored in favour of a full handbrake.
void CarController::GatherInputs() {
    DriveInputs in;
    if (canControl)
        in = holding_ ? held_ : DeviceInputs().Clamped();
    else
        in.handbrake = 1.0f;  // a car the player may not drive stands still
    throttleInput = in.throttle;
    brakeInput = in.brake;
    steerInput = in.steer;
    handbrakeInput = in.handbrake;
    boostRequest = in.boost;
}

DriveInputs CarController::DeviceInputs() const {
    // The bound keys and the active pad drive whichever controller is chosen; with the
    // on-screen controls they add to what the fingers do.
    DriveInputs in;
    in.throttle = InputBindings::Value(InputAction::Throttle);
    in.brake = InputBindings::Value(InputAction::Brake);
    in.steer = InputBindings::Value(InputAction::SteerRight) - InputBindings::Value(InputAction::SteerLeft);
    in.handbrake = InputBindings::Value(InputAction::Handbrake);
    in.boost = InputBindings::Value(InputAction::Boost);
    if (VehicleSettings::Controller() == ControllerType::Keyboard) return in;
    const MobileInput& touch = MobileInput::Current();
    // The stronger of the two counts, not their sum: a key at 1 with a finger at 0.5 gives 1.
    in.throttle = std::max(in.throttle, touch.gas);
    in.brake = std::max(in.brake, touch.brake);
    in.handbrake = std::max(in.handbrake, touch.handbrake);
    in.boost = std::max(in.boost, touch.boost);
    // Keys or pad steer alone when they are used. Left and right pressed together cancel to 0, and
    // then touch steers.
    if (in.steer != 0.0f) return in;
    switch (VehicleSettings::MobileMode()) {
    case MobileControlMode::Buttons: in.steer = touch.right - touch.left; break;
    case MobileControlMode::Tilt: in.steer = touch.tilt; break;
    case MobileControlMode::SteeringWheel: in.steer = touch.steeringWheel; break;
    }
    return in;
}

float CarController::ThrottleInput() { return throttleInput; }
float CarController::BrakeInput() { return brakeInput; }
float CarController::HandbrakeInput() { return handbrakeInput; }

float CarController::SteerInput() {
    float steer = steerInput;
    if (useCounterSteering && speed > kCounterSteerSpeed && AnyWheelGrounded()) {
        // Sliding sideways: steer into the slide, as a driver catches a drifting rear.
        const glm::vec3 local = glm::inverse(Obj().Rotation()) * body_->Velocity();
        // The angle between where the car points and where it moves, positive to the right. The
        // floor of 0.5 on forward speed keeps it within a quarter turn when the car hardly moves
        // forward or rolls back. At 20 m/s forward and 5 to the right it is 0.245; with
        // counterSteer 0.5 and a limit of 30 degrees (0.524) this adds 0.234 of full lock.
        const float drift = std::atan2(local.x, std::max(-local.z, 0.5f));
        if (std::abs(drift) > kCounterSteerAngle)
            steer += template_->steering.counterSteer * drift / glm::radians(SteerLimit());
    }
    return std::clamp(steer, -1.0f, 1.0f);
}

bool CarController::IsInAir() const { return GroundedWheelCount() == 0; }

float CarController::SkidVolume(int /*wheel*/, float slip) const { return std::clamp(slip, 0.0f, 1.0f) * soundVolume; }

void CarController::BoostStep() {
    const CarTemplate::Nitrous& n = template_->nitrous;
    const float dt = Clock::kFixedDelta;
    // Zero if nitrous is off, the engine is stopped or the tank is empty, whatever the driver asks
    // for.
    const float wanted = (useNos && engineRunning && nosAmount > 0.0f) ? boostRequest : 0.0f;
    // boostInput still holds the last step's value here, so the sounds start and stop once per
    // change. The assignment must stay below these two tests.
    if (wanted > 0.0f && boostInput <= 0.0f) PlayBoostSound();
    if (wanted <= 0.0f && boostInput > 0.0f) StopBoostSound();
    boostInput = wanted;
    if (boostInput > 0.0f) {
        // nosAmount is a share of the tank, from 0 to 1, and capacity is in seconds of full boost:
        // with 5, full boost empties a full tank in 5 s and half boost in 10.
        nosAmount = std::max(0.0f, nosAmount - boostInput * dt / n.capacity);
        sinceBoost_ = 0.0f;
    } else {
        sinceBoost_ += dt;
        // Refilling waits until the boost has been off for refillDelay; a short burst starts the
        // wait again.
        if (sinceBoost_ >= n.refillDelay) nosAmount = std::min(1.0f, nosAmount + n.refillRate * dt);
    }
}

void CarController::EngineStep() {
    const float dt = Clock::kFixedDelta;
    const float throttle = std::clamp(ThrottleInput(), 0.0f, 1.0f);
    const float brake = std::clamp(BrakeInput(), 0.0f, 1.0f);
    const float steer = std::clamp(SteerInput(), -1.0f, 1.0f);
    const float handbrake = std::clamp(HandbrakeInput(), 0.0f, 1.0f);

    // Must come first, since the direction decides which pedal drives and which one brakes.
    UpdateDirection(throttle, brake);
    // In reverse the pedals swap roles: the brake pedal gives the power and the throttle slows the
    // car. A stopped engine gives no drive, but the brakes still work.
    const float pedal = engineRunning ? (direction > 0 ? throttle : brake) : 0.0f;
    const float brakePedal = direction > 0 ? brake : throttle;
    lastPedal_ = pedal;
    lastBrake_ = brakePedal;
    lastSteer_ = steer;

    // The gearbox goes before the rpm and the rpm before the forces: the rpm depends on the gear
    // just chosen and the torque on the new rpm.
    UpdateGearbox(dt);
    UpdateEngineRpm(dt, pedal);
    ApplyWheelForces(pedal, brakePedal, handbrake);
    ApplySteering(steer, dt);
    ApplyAero();
    ApplyBoostForce();
}

void CarController::UpdateDirection(float throttle, float brake) {
    if (!autoReverse || speed >= kReverseSwitchSpeed) return;
    // The pedal keeps its braking role until the car has almost stopped: at 1 m/s forward it still
    // brakes, below 0.5 it selects reverse. Gear 1 is set directly and not through ShiftTo, so
    // there is no pause or shift sound.
    if (direction > 0 && brake > kPedalDeadZone && throttle < kPedalDeadZone && forwardSpeed_ < 0.5f) {
        direction = -1;
        currentGear = 1;
    } else if (direction < 0 && throttle > kPedalDeadZone && brake < kPedalDeadZone && forwardSpeed_ > -0.5f) {
        direction = 1;
        currentGear = 1;
    }
}

float CarController::GearRatio() const {
    const CarTemplate::Gearbox& g = template_->gearbox;
    // Gears count from 1, the ratio list from 0. Reverse takes its sign from direction in
    // ApplyWheelForces.
    return direction < 0 ? g.reverseRatio : g.ratios[static_cast<size_t>(currentGear - 1)];
}

// The engine speed the road would force in a gear, from the car's forward speed and the mean
// radius of the driven wheels, not from how fast the wheels spin. At 20 m/s with radius 0.3, ratio
// 2 and final drive 4 it is 66.7 rad/s * 9.55 * 8, about 5093 rpm. In reverse the gear asked for
// makes no difference.
float CarController::RpmAtGear(int gear) const {
    const CarTemplate::Gearbox& g = template_->gearbox;
    float radius = 0.0f;
    int driven = 0;
    for (const CarTemplate::Wheel& w : template_->wheels) {
        if (!w.drive) continue;
        radius += w.radius;
        ++driven;
    }
    radius /= static_cast<float>(std::max(driven, 1));
    const float ratio = direction < 0 ? g.reverseRatio : g.ratios[static_cast<size_t>(gear - 1)];
    return std::abs(forwardSpeed_) / radius * kRpmPerRadPerSecond * ratio * g.finalDrive;
}

void CarController::ShiftTo(int gear) {
    currentGear = std::clamp(gear, 1, GearCount());
    // While changingGear is set the wheels get no engine torque. A shift time of 0 skips that
    // pause, but the sound still plays.
    changingGear = template_->gearbox.shiftTime > 0.0f;
    shiftTimer_ = template_->gearbox.shiftTime;
    engineMix_.ShiftStarted();
    PlayGearShiftSound();
}

void CarController::UpdateGearbox(float dt) {
    if (changingGear) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 0.0f) changingGear = false;
        return;
    }
    // GearRatio and RpmAtGear index the ratios with this number, so it is brought into range
    // before they use it.
    currentGear = std::clamp(currentGear, 1, GearCount());
    // No shifting in reverse, in the air or with the wheels spinning free of a held body.
    if (direction < 0 || !AnyDrivenWheelGrounded() || body_->IsKinematic()) return;
    const CarTemplate::Gearbox& g = template_->gearbox;
    // A downshift also needs the lower gear to stay under 95% of the upshift rpm. With shiftUpRpm
    // at 6000 that is 5700, which keeps the box from shifting straight back up.
    if (currentGear < GearCount() && RpmAtGear(currentGear) > g.shiftUpRpm) {
        ShiftTo(currentGear + 1);
    } else if (currentGear > 1 && RpmAtGear(currentGear) < g.shiftDownRpm &&
               RpmAtGear(currentGear - 1) < g.shiftUpRpm * 0.95f) {
        ShiftTo(currentGear - 1);
    }
}

void CarController::UpdateEngineRpm(float dt, float pedal) {
    const CarTemplate::Engine& e = template_->engine;
    // With the engine off the target stays 0 and the rpm runs down instead of dropping at once.
    float target = 0.0f;
    if (engineRunning) {
        const float freeRev = e.idleRpm + pedal * (e.maxRpm - e.idleRpm);
        if (changingGear || body_->IsKinematic() || !AnyDrivenWheelGrounded()) {
            target = freeRev;  // clutch open, or nothing for the wheels to push against
        } else {
            // Pulling away, the clutch slips: the engine holds up to the downshift rpm.
            const float launch = e.idleRpm + pedal * (template_->gearbox.shiftDownRpm - e.idleRpm);
            // At a standstill the road gives 0 rpm, so launch wins: with idle at 900 and downshift
            // at 2500, full throttle holds 2500 and half throttle 1700. Once the road speed asks
            // for more, it takes over.
            target = std::clamp(std::max(RpmAtGear(currentGear), launch), e.idleRpm, e.maxRpm);
        }
    }
    // Covers a share of the remaining gap in each step, so it slows as it nears the target. The
    // cap of 1 prevents overshoot if the step is ever longer than 0.1 s.
    engineRPM += (target - engineRPM) * std::min(1.0f, dt * kRpmResponse);
}

float CarController::EngineTorque() const {
    const CarTemplate::Engine& e = template_->engine;
    // The curve works in shares: x is rpm over maxRpm, y the part of maxTorque. 3500 of 7000 rpm
    // looks up 0.5.
    return e.maxTorque * TorqueShare(e.torqueCurve, engineRPM / e.maxRpm);
}

void CarController::ApplyWheelForces(float pedal, float brakePedal, float handbrake) {
    const CarTemplate& t = *template_;
    PhysicsWorld* physics = physics_.Get();
    // Bullet may divide a physics step into smaller ones; the brake below is an impulse for one of
    // those.
    const float substep = physics ? physics->SubstepDelta() : Clock::kFixedDelta;
    const int wheelCount = WheelCount();
    const int driven = t.DrivenWheelCount();
    const int handbraked = static_cast<int>(
        std::count_if(t.wheels.begin(), t.wheels.end(), [](const CarTemplate::Wheel& w) { return w.handbrake; }));
    // Past the top speed or the rpm limit the drive is cut, not the speed itself, so the car can
    // still go faster downhill or with boost.
    const bool limited = (direction > 0 ? speed >= maxSpeed : speed >= t.engine.maxReverseSpeed) ||
                         engineRPM >= t.engine.maxRpm;
    // Torque at one driven wheel, shared equally. 300 Nm at full pedal with ratio 3, final drive
    // 4, efficiency 0.9 and two driven wheels gives 1620 Nm each; a wheel of radius 0.3 then
    // pushes with 5400 N.
    float wheelTorque = 0.0f;
    if (pedal > 0.0f && !changingGear && !limited && engineRunning)
        wheelTorque = EngineTorque() * pedal * GearRatio() * t.gearbox.finalDrive * t.engine.efficiency /
                      static_cast<float>(driven);

    for (int i = 0; i < wheelCount; ++i) {
        const CarTemplate::Wheel& w = t.wheels[static_cast<size_t>(i)];
        // The foot brake is split over all wheels, the handbrake over its own wheels and added on
        // top.
        float brakeForce = brakePedal * t.brakes.force / static_cast<float>(wheelCount);
        if (w.handbrake && handbraked > 0) brakeForce += handbrake * t.brakes.handbrakeForce / static_cast<float>(handbraked);
        float engineForce = w.drive ? static_cast<float>(direction) * wheelTorque / w.radius : 0.0f;
        // Bullet brakes a wheel only while no engine force drives it.
        if (brakeForce > 0.0f)
            engineForce = 0.0f;
        else if (engineForce == 0.0f)
            brakeForce = t.engine.coastBrake / static_cast<float>(wheelCount);
        vehicle_->applyEngineForce(engineForce, i);
        // Bullet's brake is the most impulse per Bullet step that rolling friction may use.
        vehicle_->setBrake(brakeForce * substep, i);
        // Written again in every call, so normal grip returns in the first step after the
        // handbrake is let go.
        vehicle_->getWheelInfo(i).m_frictionSlip =
            (w.handbrake && handbrake > 0.5f) ? t.grip.handbrakeSlip : t.grip.frictionSlip;
    }
}

void CarController::ApplySteering(float steer, float dt) {
    const CarTemplate::Steering& s = template_->steering;
    const float target = steer * SteerLimit();
    // rate is in full locks per second: with maxAngle 35 and rate 2 the wheels turn 70 degrees a
    // second, so centre to lock takes half a second.
    const float most = s.maxAngle * s.rate * dt;
    steerAngle += std::clamp(target - steerAngle, -most, most);
    // Bullet turns a wheel left for a positive value.
    for (int i = 0; i < WheelCount(); ++i)
        if (template_->wheels[static_cast<size_t>(i)].steer) vehicle_->setSteeringValue(-glm::radians(steerAngle), i);
}

void CarController::ApplyAero() {
    if (body_->IsKinematic()) return;
    const CarTemplate::Aero& a = template_->aero;
    const glm::vec3 v = body_->Velocity();
    const float s = glm::length(v);
    // -v * s has the length of the speed squared: at 30 m/s with drag 0.4 the force is 360 N
    // against the motion.
    if (s > 0.01f) body_->AddForce(-v * s * a.drag);
    // Presses along the car's own down axis, which suits banked road; in the air it would just
    // pull the car off its jump.
    if (AnyWheelGrounded()) body_->AddForce(-Obj().Up() * a.downforce * forwardSpeed_ * forwardSpeed_);
}

void CarController::ApplyBoostForce() {
    // As an acceleration it pushes light and heavy cars alike. It needs no grip, so it works in
    // the air, and it has its own speed limit in km/h apart from maxSpeed.
    if (useNos && boostInput > 0.0f && speed < nosMaxSpeed)
        body_->AddForce(Obj().Forward() * nosForceRatio * boostInput, ForceMode::Acceleration);
}

void CarController::InAirStep() {
    const CarTemplate::Aero& a = template_->aero;
    const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
    const glm::vec3 spin = body_->AngularVelocity();
    const float yawRate = glm::dot(spin, worldUp);
    // Turning about the vertical is set apart from the tumbling, so damping the tumble does not
    // cancel the yaw the driver steers. The cross product below gives the axis that tips the car
    // upright; its pull is strongest with the car on its side and fades to nothing when it is
    // level.
    const glm::vec3 tumble = spin - worldUp * yawRate;
    // Right itself and calm its tumbling so it lands on its wheels; steering turns it a little.
    glm::vec3 accel = glm::cross(Obj().Up(), worldUp) * a.airUpright - tumble * a.airDamping;
    // A positive yaw turns left, hence the minus. Full right steer with airSteer 0.5 and no yaw
    // yet gives -0.5 * 2 = -1 rad/s², falling to 0 as the wanted rate is reached.
    accel += worldUp * ((-lastSteer_ * a.airSteer - yawRate) * kAirYawResponse);
    body_->AddTorque(accel, ForceMode::Acceleration);
}

void CarController::CaptureWheels() {
    // A kinematic car is held in place, so its slip stays 0 and no skid is reported.
    const bool held = body_->IsKinematic();
    const btVector3 axle = vehicle_->getChassisWorldTransform().getBasis().getColumn(0);
    for (int i = 0; i < WheelCount(); ++i) {
        const btWheelInfo& info = vehicle_->getWheelInfo(i);
        WheelState& w = wheels_[static_cast<size_t>(i)];
        w.grounded = info.m_raycastInfo.m_isInContact;
        w.contactPoint = ToGlm(info.m_raycastInfo.m_contactPointWS);
        w.contactNormal = ToGlm(info.m_raycastInfo.m_contactNormalWS);
        const float rest = template_->suspension.restLength;
        // 0 with the spring at rest length or longer, 1 at full travel: rest 0.3, travel 0.2 and a
        // present length of 0.2 give 0.5.
        w.compression = std::clamp((rest - info.m_raycastInfo.m_suspensionLength) / template_->suspension.maxTravel, 0.0f, 1.0f);
        w.slip = 0.0f;
        if (w.grounded && !held) {
            // Bullet wants the point relative to the centre of mass. The result includes the car's
            // spin, so a swinging tail slips more than the nose.
            const btVector3 rel = info.m_raycastInfo.m_contactPointWS - body_->Native().getCenterOfMassPosition();
            const float sideways = std::abs(body_->Native().getVelocityInLocalPoint(rel).dot(axle));
            // The worse of two signs of slipping: Bullet's skid value, which is 1 at full grip and
            // drops as a tyre loses hold, and the sideways speed, where 3 m/s counts as 0.5.
            w.slip = std::clamp(std::max(1.0f - info.m_skidInfo, sideways / kFullSlideSpeed), 0.0f, 1.0f);
        }
    }
}

// ---- sounds ----------------------------------------------------------------------------

EngineSoundMix::Mood CarController::EngineMood() const {
    // Tested before engineRunning, because a cranking engine is not running yet and would
    // otherwise be reported as Off.
    if (starting_) return EngineSoundMix::Mood::Held;
    if (!engineRunning) return EngineSoundMix::Mood::Off;
    if (!canControl || body_->IsKinematic()) return EngineSoundMix::Mood::Held;
    return EngineSoundMix::Mood::Driving;
}

void CarController::EngineSoundStep() {
    const float v = soundVolume;
    // Each call advances the mix by one fixed step, so it has to be called at the physics rate for
    // its fades to keep their timing.
    engineMix_.Step(Clock::kFixedDelta, {engineRPM, lastPedal_, template_->engine.maxRpm, EngineMood()});
    const EngineSoundMix::Layers& g = engineMix_.Gains();
    const EngineSoundMix::Bands& b = engineMix_.BandRpms();
    const bool heard = engineMix_.SoundRpm() > 0.0f;
    const struct {
        AudioSource* source;
        float gain;
        float band;
    } layers[] = {{engineSoundIdle, g.idle, b.idle},
                  {engineSoundLow, g.low, b.low},
                  {engineSoundLowOff, g.lowOff, b.low},
                  {engineSoundHigh, g.high, b.high},
                  {engineSoundHighOff, g.highOff, b.high}};
    for (const auto& layer : layers) {
        if (!layer.source) continue;
        // The mix fades layers by their gain while the volume is the same for the five of them. A
        // layer faded to nothing thus keeps playing and can return without a restart.
        layer.source->SetLayerGain(layer.gain);
        SetLoop(layer.source, heard ? v : 0.0f, engineMix_.Pitch(layer.band));
    }
    // Brakes are heard with a wheel on the ground and fade out as the car slows: full pedal at 20
    // km/h gives half the volume, from 40 km/h on all of it.
    const float braking = AnyWheelGrounded() ? lastBrake_ * std::clamp(speed / 40.0f, 0.0f, 1.0f) : 0.0f;
    SetLoop(brakeSound, v * braking, 1.0f);
}

void CarController::PlayBoostSound() {
    if (boostSound && boostSound->clip) boostSound->Play();
    if (boostLoopSound && boostLoopSound->clip) {
        boostLoopSound->loop = true;
        boostLoopSound->Play();
    }
}

void CarController::StopBoostSound() {
    // Must be read before the two stops below, after which neither source would count as playing.
    // The tail is heard if there was a boost sound to end.
    const bool sounding = (boostSound && boostSound->IsPlaying()) || (boostLoopSound && boostLoopSound->IsPlaying());
    if (boostSound) boostSound->Stop();
    if (boostLoopSound) boostLoopSound->Stop();
    if (sounding && boostTailSound && boostTailSound->clip) boostTailSound->Play();
}

void CarController::PlayGearShiftSound() {
    if (gearShiftSound && gearShiftSound->clip) gearShiftSound->Play();
}

void CarController::PlayEngineStartSound() {
    if (engineStartSound && engineStartSound->clip) engineStartSound->Play();
}

}  // namespace rr
