// The cars' own bodies and wheels, lofted from their files: solid and facing out, the size of
// the car they collide as, each with a silhouette of its own, made once, and showing their
// wheels to the chase camera.
#include "vehicle/CarBodyMesh.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "platform/render/Mesh.hpp"
#include "platform/render/MeshMaker.hpp"
#include "vehicle/MeshRays.hpp"

namespace rr {
namespace {

using test::Blocked;

const std::array<const char*, 5> kCars{"rookie", "sprinter", "bulldog", "viper", "thunder"};

std::shared_ptr<const CarTemplate> Car(const std::string& name) {
    return CarTemplate::LoadAt(std::string(RAMPRUSH_SOURCE_ASSETS) + "/cars/" + name + ".json");
}

// The body in the car's frame.
std::shared_ptr<const Mesh> BodyOf(const CarTemplate& car) { return CarBodyMesh::Body(car, glm::vec3(0.0f)); }

// The highest point of the body across the car at `share` of its length from the nose.
float TopAt(const Mesh& body, float share) {
    const float z = body.boundsMin.z + share * (body.boundsMax.z - body.boundsMin.z);
    float top = 0.0f;
    for (const glm::vec3& p : body.positions)
        if (std::abs(p.z - z) < 0.06f) top = std::max(top, p.y);
    return top;
}

// The share of points on a wheel's outer face and tread that `eye` sees past the body.
float SeenShare(const Mesh& body, const CarTemplate::Wheel& w, glm::vec3 eye) {
    const float out = w.position.x < 0.0f ? -1.0f : 1.0f;
    int seen = 0, all = 0;
    for (int i = 0; i < 16; ++i) {
        const float a = glm::two_pi<float>() * float(i) / 16.0f;
        const glm::vec3 round(0.0f, std::sin(a), std::cos(a));
        for (const glm::vec3 p : {w.position + glm::vec3(out * 0.5f * w.width, 0, 0) + round * (0.8f * w.radius),
                                  w.position + glm::vec3(out * 0.25f * w.width, 0, 0) + round * w.radius}) {
            ++all;
            if (!Blocked(body, eye, p)) ++seen;
        }
    }
    return float(seen) / float(all);
}

TEST(CarBodyMeshTest, EachBodyIsSolidFacesOutAndFillsItsColliders) {
    for (const char* name : kCars) {
        SCOPED_TRACE(name);
        const auto car = Car(name);
        ASSERT_TRUE(car->shape.Lofted());
        const Mesh& body = *BodyOf(*car);
        ASSERT_EQ(body.Problem(), "");
        EXPECT_GT(MeshMaker::SignedVolume(body), 0.5f * car->body.size.x * car->body.size.y * car->body.size.z);
        // Every face's normal agrees with its winding, so lighting and culling see the same side.
        for (size_t i = 0; i + 2 < body.indices.size(); i += 3) {
            const glm::vec3 a = body.positions[body.indices[i]], b = body.positions[body.indices[i + 1]],
                            c = body.positions[body.indices[i + 2]];
            const glm::vec3 face = glm::cross(b - a, c - a);
            if (glm::length(face) > 1e-6f) ASSERT_GT(glm::dot(face, body.normals[body.indices[i]]), 0.0f) << "triangle " << i / 3;
        }
        // The size of what it collides as: the body box, the cabin and the spoiler above it.
        float top = car->body.center.y + 0.5f * car->body.size.y;
        for (const CarTemplate::Box& box : car->extraBoxes) top = std::max(top, box.center.y + 0.5f * box.size.y);
        EXPECT_NEAR(body.boundsMax.y, top, 0.1f);
        EXPECT_NEAR(body.boundsMax.z - body.boundsMin.z, car->body.size.z, 0.1f);
        EXPECT_LE(body.boundsMax.x, 0.5f * car->body.size.x + 0.01f);
        EXPECT_GE(body.boundsMax.x, 0.4f * car->body.size.x);
        EXPECT_GT(body.boundsMin.y, 0.15f) << "the body scrapes the road";
    }
}

TEST(CarBodyMeshTest, EveryCarHasASilhouetteOfItsOwn) {
    std::vector<std::vector<float>> tops;
    for (const char* name : kCars) {
        std::vector<float> line;
        const Mesh& body = *BodyOf(*Car(name));
        for (int i = 0; i <= 10; ++i) line.push_back(TopAt(body, 0.05f + 0.09f * float(i)));
        tops.push_back(line);
    }
    for (size_t a = 0; a < tops.size(); ++a)
        for (size_t b = a + 1; b < tops.size(); ++b) {
            float most = 0.0f;
            for (size_t i = 0; i < tops[a].size(); ++i) most = std::max(most, std::abs(tops[a][i] - tops[b][i]));
            EXPECT_GT(most, 0.12f) << kCars[a] << " and " << kCars[b] << " have the same side view";
        }
}

TEST(CarBodyMeshTest, MeshesAreMadeOncePerShape) {
    const auto first = Car("viper"), again = Car("viper");
    EXPECT_EQ(BodyOf(*first), BodyOf(*again)) << "a car loaded twice lofts its body twice";
    EXPECT_NE(BodyOf(*first), BodyOf(*Car("thunder")));
    EXPECT_EQ(CarBodyMesh::Rim(0.33f, 0.26f, 1), CarBodyMesh::Rim(0.33f, 0.26f, 1));
    EXPECT_NE(CarBodyMesh::Rim(0.33f, 0.26f, 1), CarBodyMesh::Rim(0.33f, 0.26f, -1));
}

TEST(CarBodyMeshTest, WheelsAreRoundSolidAndShowTheirRimOnTheOutside) {
    for (int outside : {1, -1}) {
        const Mesh& tyre = *CarBodyMesh::Tyre(0.34f, 0.24f, outside);
        const Mesh& rim = *CarBodyMesh::Rim(0.34f, 0.24f, outside);
        EXPECT_EQ(tyre.Problem(), "");
        EXPECT_EQ(rim.Problem(), "");
        EXPECT_NEAR(tyre.boundsMax.x, 0.34f, 0.005f);
        EXPECT_NEAR(tyre.boundsMax.y - tyre.boundsMin.y, 0.24f, 0.005f);
        EXPECT_GT(MeshMaker::SignedVolume(tyre), 0.0f);
        // The rim's spokes and hub stand on the outer half.
        EXPECT_GT(outside * 0.5f * (rim.boundsMin.y + rim.boundsMax.y), 0.0f);
    }
}

TEST(CarBodyMeshTest, TheChaseCameraSeesTheRearWheelsAndTheSideViewAllOfThem) {
    // The chase camera's place behind and above the car, and a low look from the side.
    const glm::vec3 chase(0.0f, 2.0f, 6.0f);
    for (const char* name : kCars) {
        SCOPED_TRACE(name);
        const auto car = Car(name);
        const Mesh& body = *BodyOf(*car);
        for (const CarTemplate::Wheel& w : car->wheels) {
            if (w.position.z > 0.0f) EXPECT_GT(SeenShare(body, w, chase), 0.35f) << w.name << " hidden from the chase camera";
            const glm::vec3 side(w.position.x < 0.0f ? -6.0f : 6.0f, 1.0f, 0.0f);
            EXPECT_GT(SeenShare(body, w, side), 0.6f) << w.name << " hidden from the side";
        }
    }
    // A body wider than its wheels hides most of them from behind.
    CarTemplate wide = *Car("rookie");
    wide.shape.plan = {{-2.1f, 1.0f}, {2.1f, 1.0f}};
    EXPECT_LT(SeenShare(*BodyOf(wide), wide.wheels.back(), chase), 0.3f);
}

}  // namespace
}  // namespace rr
