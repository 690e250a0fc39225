/*
 * Gives a hull its face planes, having Bullet compute them only when a list of points is new to
 * the process. The points form the key to a map shared between threads; a hit copies the stored
 * faces into the shape, a miss stores a copy of what Bullet made. The returned pointer belongs to
 * the shape, not the map.
 */
#include "platform/physics/HullFaces.hpp"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace rr {
namespace {

// What Bullet's faces depend on: the points as they are scaled, and nothing else.
using Key = std::vector<btScalar>;

// Vertex order counts: 8 corners give 24 numbers, and the same corners reordered give another key.
Key KeyOf(const btConvexHullShape& hull) {
    Key key;
    key.reserve(static_cast<size_t>(hull.getNumVertices()) * 3);
    for (int i = 0; i < hull.getNumVertices(); ++i) {
        btVector3 point;
        hull.getVertex(i, point);
        key.insert(key.end(), {point.x(), point.y(), point.z()});
    }
    return key;
}

struct Known {
    std::mutex mutex;
    // Null where Bullet found no faces for the points.
    std::map<Key, std::unique_ptr<const btConvexPolyhedron>> faces;
};

Known& known() {
    static Known instance;
    return instance;
}

}  // namespace

const btConvexPolyhedron* HullFaces::Of(const btConvexHullShape& hull) {
    if (const btConvexPolyhedron* own = hull.getConvexPolyhedron()) return own;
    auto& shape = const_cast<btConvexHullShape&>(hull);
    Key key = KeyOf(hull);
    Known& cache = known();
    // Held during the computation too, so threads with equal points do it once.
    std::lock_guard lock(cache.mutex);
    auto found = cache.faces.find(key);
    if (found == cache.faces.end()) {
        shape.initializePolyhedralFeatures();
        const btConvexPolyhedron* made = shape.getConvexPolyhedron();
        // Null is stored as well, so later hulls with these points skip the attempt.
        cache.faces.emplace(std::move(key), made ? std::make_unique<const btConvexPolyhedron>(*made) : nullptr);
        return made;
    }
    if (found->second) shape.setPolyhedralFeatures(const_cast<btConvexPolyhedron&>(*found->second));
    return shape.getConvexPolyhedron();
}

}  // namespace rr
