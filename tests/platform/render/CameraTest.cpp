/*
 * Checks that the static lookups Camera::Main and MeshRenderer::LiveRenderers follow components as
 * they are created, disabled, deactivated and destroyed. The fixture gives each test its own
 * World, and both lookups are expected to be empty when nothing is alive.
 */
#include <gtest/gtest.h>

#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"

using namespace rr;

namespace {

class CameraTest : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("render");
    Camera& Make(const std::string& name, int depth) {
        Camera& c = scene.CreateObject(name).AddComponent<Camera>();
        c.depth = depth;
        return c;
    }
};

TEST_F(CameraTest, TheMainCameraIsTheDeepestEnabledOneOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& chase = Make("ChaseCamera", 0);
    Camera& cinematic = Make("CinematicCamera", 1);
    EXPECT_EQ(Camera::Main(), &cinematic);
    cinematic.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &chase);
    cinematic.SetEnabled(true);
    // The camera is enabled again first, so only its object's inactive state can rule it out here.
    cinematic.Obj().SetActive(false);
    EXPECT_EQ(Camera::Main(), &chase);
    Camera& later = Make("Later", 0);
    EXPECT_EQ(Camera::Main(), &later) << "the newest wins a tie";
    world.Destroy(later.Obj());
    // The destroyed object is looked for only after a tick, here and in the renderer test.
    world.Tick(1.0 / 60);
    EXPECT_EQ(Camera::Main(), &chase);
}

TEST_F(CameraTest, RenderersListThemselvesWhileTheyLive) {
    MeshRenderer& ramp = scene.CreateObject("Ramp").AddComponent<MeshRenderer>();
    ASSERT_EQ(MeshRenderer::LiveRenderers().size(), 1u);
    ramp.Obj().SetActive(false);
    EXPECT_FALSE(ramp.Visible());
    world.Destroy(ramp.Obj());
    world.Tick(1.0 / 60);
    EXPECT_TRUE(MeshRenderer::LiveRenderers().empty());
}

}  // namespace
