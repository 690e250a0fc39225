/*
 * Drives a car at a ramp for six pairings of target speed and suspension stiffness and prints how
 * it flew and landed; it asserts nothing, so the numbers are there to be read.
 */
#include "CarFixture.hpp"
#include <cstdio>
using namespace rr;
class Probe : public rr::test::CarFixture {};
TEST_F(Probe, FastRamp) {
    for (float kmh : {100.0f, 150.0f, 200.0f}) {
    for (float stiff : {30.0f, 80.0f}) {
    rr::test::CarTrack t;
    SceneObject& ramp = t.scene.CreateObject("Ramp");
    ramp.SetPosition({0, 0, -300});
    ramp.AddComponent<ConvexCollider>(ConvexCollider::Wedge(6, 2.0f / std::tan(glm::radians(20.0f)), 2));
    auto tmpl = std::make_shared<CarTemplate>(*rr::test::TestCar());
    // Damping grows with the square root of stiffness, by 1 at 30 and about 1.63 at 80, which
    // keeps a spring's damping ratio steady.
    tmpl->suspension.stiffness = stiff; tmpl->suspension.compressionDamping *= std::sqrt(stiff/30); tmpl->suspension.relaxationDamping *= std::sqrt(stiff/30);
    CarController& car = *t.world.Instantiate(CarAssembly::MakeTemplate(tmpl), glm::vec3(0,0.05f,0), glm::quat(1,0,0,0)).GetComponent<CarController>();
    car.maxSpeed = 300;
    car.HoldInputs({1, 0, 0, 0, 1});
    float minUp = 1, maxY = 0; int air = 0, maxAir = 0;
    for (int i = 0; i < 3000; ++i) { t.Steps(1); if (car.Obj().Position().z > -290 && car.speed > kmh) car.HoldInputs({0,0,0,0,0}); else if (car.Obj().Position().z > -290) car.HoldInputs({1,0,0,0,1});
      // Figures count from ten units before the ramp's position. The air counter restarts on
      // contact, so maxAir is the longest single flight.
      if (car.Obj().Position().z < -290) { minUp = std::min(minUp, car.Obj().Up().y); maxY = std::max(maxY, car.Obj().Position().y); air = car.IsInAir() ? air+1 : 0; maxAir = std::max(maxAir, air);} }
    printf("k=%.0f target %.0f: minUp=%.3f maxY=%.1f air=%.2fs final up=%.3f g=%d speed=%.0f x=%.1f\n", stiff, kmh, minUp, maxY, maxAir*0.02f, car.Obj().Up().y, car.GroundedWheelCount(), car.speed, car.Obj().Position().x);
    }}
}
