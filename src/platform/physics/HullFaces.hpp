#pragma once

class btConvexHullShape;
class btConvexPolyhedron;

namespace rr {

// A convex hull's face planes (Bullet's polyhedral features), worked out once per process for
// each set of points: every level run builds its ramps and turn pieces anew, and working the
// faces out again was a twentieth of a run. The shape gets its own copy, just as if Bullet had
// worked them out for it, so its collisions stay what they were. Safe from any thread.
class HullFaces {
public:
    // The hull's faces (null when Bullet finds none); made for the shape on first use.
    static const btConvexPolyhedron* Of(const btConvexHullShape& hull);
};

}  // namespace rr
