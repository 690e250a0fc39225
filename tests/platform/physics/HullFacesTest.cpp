// A hull's faces are worked out once for each set of points and copied to every hull of the
// same points; a hull of other points gets its own.
#include "platform/physics/HullFaces.hpp"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <gtest/gtest.h>

#include <vector>

namespace rr {
namespace {

// A base 2 m by 4 m with a raised edge at z = -2: six points and five faces, namely the base, the
// back, the slope and two triangular sides. Passing false puts off the bounding box until the last
// point is in, and it is then worked out once.
btConvexHullShape Wedge(float height) {
    btConvexHullShape hull;
    for (const btVector3& p : {btVector3(-1, 0, -2), btVector3(1, 0, -2), btVector3(-1, 0, 2), btVector3(1, 0, 2),
                               btVector3(-1, height, -2), btVector3(1, height, -2)})
        hull.addPoint(p, false);
    hull.recalcLocalAabb();
    return hull;
}

// Four numbers for each face, in face order, so equal lists mean the same planes in the same
// order, to the last digit.
std::vector<btScalar> Planes(const btConvexPolyhedron& faces) {
    std::vector<btScalar> planes;
    for (int i = 0; i < faces.m_faces.size(); ++i)
        for (btScalar value : faces.m_faces[i].m_plane) planes.push_back(value);
    return planes;
}

TEST(HullFacesTest, HullsOfTheSamePointsShareTheirFacesAndOthersGetTheirOwn) {
    btConvexHullShape first = Wedge(1.5f), second = Wedge(1.5f), steeper = Wedge(3.0f);
    const btConvexPolyhedron* made = HullFaces::Of(first);
    const btConvexPolyhedron* copied = HullFaces::Of(second);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(made, copied) << "each shape owns its faces, as Bullet's own would";
    // Of leaves its result in the shape it was given, where Bullet's own getter finds it.
    EXPECT_EQ(copied, second.getConvexPolyhedron());
    EXPECT_EQ(made->m_faces.size(), 5);
    EXPECT_EQ(Planes(*made), Planes(*copied));

    const btConvexPolyhedron* own = HullFaces::Of(steeper);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(Planes(*own), Planes(*made));
    // A shape that never went through HullFaces, with its faces made by Bullet alone.
    btConvexHullShape reference = Wedge(3.0f);
    reference.initializePolyhedralFeatures();
    EXPECT_EQ(Planes(*own), Planes(*reference.getConvexPolyhedron())) << "the same faces Bullet works out";
}

}  // namespace
}  // namespace rr
