/*
 * Checks that a picture name may hold letters, digits, hyphens, underscores and inner dots, but no
 * separator, space or leading dot.
 */
#include "app/DesktopFace.hpp"

#include <gtest/gtest.h>

namespace rr {
namespace {

TEST(DesktopFaceTest, APictureNameCannotLeaveItsFolder) {
    for (const char* good : {"menu", "level-1_drive.2", "A9"}) EXPECT_TRUE(DesktopFace::ValidShotName(good)) << good;
    for (const char* bad : {"", "../up", "a/b", ".hidden", "..", "sp ace", "x\\y"})
        EXPECT_FALSE(DesktopFace::ValidShotName(bad)) << bad;
}

}  // namespace
}  // namespace rr
