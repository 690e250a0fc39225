/*
 * Checks on a single marker object, without a whole level, that the changer recolours the image
 * beside it.
 */
#include "level_run/ColorChanger.hpp"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"

namespace rr {
namespace {

TEST(ColorChangerTest, SwitchesItsOwnImageBetweenGreenAndWhite) {
    World world;
    SceneObject& marker = world.CreateScene("level").CreateObject("Marker");
    Image& image = marker.AddComponent<Image>();
    // Neither green nor white, and half transparent, so each check proves that all four channels
    // were written. The default is white, not this starting colour.
    image.color = {0.2f, 0.3f, 0.4f, 0.5f};
    ColorChanger& changer = marker.AddComponent<ColorChanger>();

    changer.ChangeColor();
    EXPECT_EQ(image.color, glm::vec4(0, 1, 0, 1));
    changer.SetDefaultColor();
    EXPECT_EQ(image.color, glm::vec4(1, 1, 1, 1));
}

}  // namespace
}  // namespace rr
