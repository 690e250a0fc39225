// The cameras that ride on the car (first person over the bonnet, and by the front wheel), for
// every car file: the eye outside the drawn car, the road ahead in view past the car's own
// triangles, and in first person the bonnet showing at the bottom of the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/core/SceneObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshMaker.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"
#include "vehicle/BonnetView.hpp"
#include "vehicle/CarBodyMesh.hpp"
#include "vehicle/MeshRays.hpp"
#include "vehicle/StuntCamera.hpp"
#include "vehicle/StuntCarTrack.hpp"

namespace rr::test {
namespace {

std::vector<std::string> CarFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(RAMPRUSH_SOURCE_ASSETS) + "/cars"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Everything drawn of the car, in its frame: the lofted body (or the boxes of a car without
// one) and the tyres on their axles.
Mesh DrawnCar(const CarTemplate& car) {
    Mesh all;
    if (car.shape.Lofted()) {
        all.Append(*CarBodyMesh::Body(car, glm::vec3(0.0f)));
    } else {
        all.Append(MeshMaker::Box(car.body.center - 0.5f * car.body.size, car.body.center + 0.5f * car.body.size, glm::vec4(1)));
        for (const CarTemplate::Box& b : car.extraBoxes)
            all.Append(MeshMaker::Box(b.center - 0.5f * b.size, b.center + 0.5f * b.size, glm::vec4(1)));
    }
    for (const CarTemplate::Wheel& w : car.wheels) {
        const glm::mat4 onAxle = glm::rotate(glm::translate(glm::mat4(1.0f), w.position), glm::half_pi<float>(), glm::vec3(0, 0, 1));
        all.Append(MeshMaker::Transformed(*CarBodyMesh::Tyre(w.radius, w.width, 1), onAxle));
    }
    return all;
}

// Whether `p` lies in the car's solid as its file gives it: within the lofted section there
// (bottom to top, inside the plan's half-width), or inside the body box or an extra box.
bool InsideBody(const CarTemplate& car, glm::vec3 p) {
    if (car.shape.Lofted()) {
        if (p.z < car.shape.profile.front().x || p.z > car.shape.profile.back().x) return false;
        const glm::vec3 s = CarBodyMesh::SectionAt(car, p.z);
        return p.y >= s.x && p.y <= s.y && std::abs(p.x) <= s.z;
    }
    std::vector<CarTemplate::Box> boxes{car.body};
    boxes.insert(boxes.end(), car.extraBoxes.begin(), car.extraBoxes.end());
    for (const CarTemplate::Box& b : boxes)
        if (glm::all(glm::lessThanEqual(glm::abs(p - b.center), 0.5f * b.size))) return true;
    return false;
}

bool InsideAWheel(const CarTemplate& car, glm::vec3 p) {
    for (const CarTemplate::Wheel& w : car.wheels) {
        const glm::vec3 d = p - w.position;
        if (std::abs(d.x) <= 0.5f * w.width && glm::length(glm::vec2(d.y, d.z)) <= w.radius) return true;
    }
    return false;
}

// A direction in the camera's frame (forward -Z), turned `yaw` degrees right and `pitch` up.
glm::vec3 Look(float yaw, float pitch) {
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    return {std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p)};
}

class InCarViewTest : public ::testing::TestWithParam<std::string>, public StuntCarTrack {
protected:
    InCarViewTest() : car(Spawn(Car("cars/" + GetParam() + ".json"))) {
        car.Body().SetKinematic(true);
        camera.SetTarget(&car);
    }

    // The camera's eye and its turn, in the car's frame, after a frame in `mode`.
    void View(CameraMode mode) {
        camera.ChangeCamera(mode);
        Steps(1);
        eye = car.Obj().InverseTransformPoint(camera.Obj().Position());
        turn = glm::inverse(car.Obj().Rotation()) * camera.Obj().Rotation();
    }
    glm::vec3 Ray(float yaw, float pitch, float length) const { return eye + turn * (Look(yaw, pitch) * length); }
    // Whether the near plane's corners, at the widest view the camera takes and a wide
    // screen, are clear of the car.
    bool NearPlaneClear() const {
        const float nearClip = lens.nearClip;
        const float up = nearClip * std::tan(glm::radians(0.5f * (camera.TPSMaximumFOV + camera.TPSBoostFOV)));
        const float side = 2.0f * up;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                if (Blocked(drawn, eye, eye + turn * glm::vec3(sx * side, sy * up, -nearClip))) return false;
        return true;
    }

    const CarTemplate& Template() const { return car.Template(); }

    StuntCar& car;
    StuntCamera& camera = scene.CreateObject("VehicleCamera").AddComponent<StuntCamera>();
    Camera& lens = camera.Obj().AddComponent<Camera>();
    Mesh drawn = DrawnCar(car.Template());
    glm::vec3 eye{0.0f};
    glm::quat turn{1, 0, 0, 0};
};

TEST_P(InCarViewTest, FirstPersonSeesTheRoadOverItsOwnBonnet) {
    View(CameraMode::FirstPerson);
    EXPECT_FALSE(InsideBody(Template(), eye)) << "eye at " << eye.x << ' ' << eye.y << ' ' << eye.z;
    EXPECT_NEAR(glm::dot(turn * glm::vec3(0, 0, -1), glm::vec3(0, 0, -1)), 1.0f, 1e-4f);  // along the car
    EXPECT_TRUE(NearPlaneClear());
    // Straight ahead, a little up, and down and to both sides towards the road: clear.
    for (float yaw : {-30.0f, -15.0f, 0.0f, 15.0f, 30.0f})
        for (float pitch : {10.0f, 0.0f, -5.0f, -10.0f})
            EXPECT_FALSE(Blocked(drawn, eye, Ray(yaw, pitch, 30.0f))) << "yaw " << yaw << ", pitch " << pitch;
    // The bottom of the narrowest view falls on the bonnet: the player sees their car.
    const float bottom = 0.5f * camera.TPSMinimumFOV;
    EXPECT_TRUE(Blocked(drawn, eye, Ray(0.0f, -bottom, 5.0f)));
}

TEST_P(InCarViewTest, TheWheelCameraRidesOutsideTheCarWithTheRoadAheadClear) {
    View(CameraMode::Wheel);
    EXPECT_FALSE(InsideBody(Template(), eye)) << "eye at " << eye.x << ' ' << eye.y << ' ' << eye.z;
    EXPECT_FALSE(InsideAWheel(Template(), eye));
    EXPECT_TRUE(NearPlaneClear());
    const float outward = eye.x < 0.0f ? -1.0f : 1.0f;
    for (float yaw : {0.0f, 15.0f, 30.0f})
        for (float pitch : {10.0f, 0.0f, -5.0f})
            EXPECT_FALSE(Blocked(drawn, eye, Ray(outward * yaw, pitch, 30.0f))) << "yaw " << yaw << ", pitch " << pitch;
}

INSTANTIATE_TEST_SUITE_P(EveryCarFile, InCarViewTest, ::testing::ValuesIn(CarFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A car of the boxes it collides as, with a long flat bonnet: the eye still clears the
// bonnet's sharp front edge by the dip, ahead of the cabin box.
TEST(BonnetViewTest, ABoxCarsEyeRidesAheadOfItsCabinAndClearsTheBonnetsEdge) {
    CarTemplate car;
    car.body = {{1.8f, 0.6f, 4.0f}, {0.0f, 0.6f, 0.0f}};        // top 0.9, nose at -2
    car.extraBoxes = {{{1.5f, 0.5f, 2.0f}, {0.0f, 1.15f, 0.5f}}};  // cabin from -0.5
    car.driverSeat = {-0.35f, 1.1f, 0.3f};
    const glm::vec3 eye = BonnetView::Eye(car);
    EXPECT_NEAR(eye.z, -0.5f - BonnetView::kAhead, 0.03f);
    const float dip = glm::degrees(std::atan((eye.y - 0.9f) / (eye.z + 2.0f)));
    EXPECT_NEAR(dip, BonnetView::kEdgeDip, 0.5f);
    EXPECT_EQ(eye.x, 0.0f);
}

// Without a cabin the eye rides ahead of the seat, over the body.
TEST(BonnetViewTest, ACarWithoutACabinSeesFromAheadOfTheSeat) {
    CarTemplate car;
    car.shape.profile = {{-2.0f, 0.3f, 0.7f}, {2.0f, 0.3f, 0.7f}};
    car.shape.beltLine = 0.0f;
    car.driverSeat = {-0.35f, 0.9f, 0.4f};
    const glm::vec3 eye = BonnetView::Eye(car);
    EXPECT_NEAR(eye.z, 0.4f - BonnetView::kAhead, 1e-4f);
    EXPECT_GT(eye.y, 0.7f + BonnetView::kClearance - 1e-4f);
}

}  // namespace
}  // namespace rr::test
