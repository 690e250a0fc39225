#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/physics/ContactEvent.hpp"

class btDispatcher;

namespace rr {

// Turns Bullet's contact manifolds into begin and end events: a pair of colliders that
// touches (or a body that overlaps a trigger) after a Bullet step and did not after the
// one before has begun; a trigger pair that no longer overlaps has ended. Pairs are keyed by
// owner ids, so events come out in the same order run after run.
class ContactTracker {
public:
    void Scan(btDispatcher& dispatcher);
    // Drops the pairs of an owner leaving the world, without events.
    void Forget(std::uint64_t ownerId);
    std::vector<ContactEvent> TakeEvents();
    bool Touching(std::uint64_t a, std::uint64_t b) const;

private:
    struct Pair {
        std::uint64_t scan = 0;
        bool trigger = false;
        Weak<SceneObject> a;
        Weak<SceneObject> b;
    };
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    std::map<Key, Pair> pairs_;
    std::vector<ContactEvent> events_;
    std::uint64_t scan_ = 0;
};

}  // namespace rr
