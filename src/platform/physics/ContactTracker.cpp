/*
 * Compares Bullet's contact manifolds with the pairs known from the scan before. Scan stamps every
 * pair it still finds with a new scan number, adds pairs that have begun to touch, and then
 * removes those whose stamp is old. Events collect in the order they are found until TakeEvents
 * hands them over and leaves the list empty. Pairs hold ids and weak references rather than owner
 * pointers, so an entry does not depend on the collider staying alive.
 */
#include "platform/physics/ContactTracker.hpp"

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletConvert.hpp"

#include "platform/physics/RigidBody.hpp"

namespace rr {
namespace {

// Bullet keeps contact points a little apart from touching so that resting contacts
// persist; only points this close count as touching.
constexpr float kTouchDistance = 0.005f;

// The user pointer must be null or point to a PhysicsOwner, as Collider::Build sets it; the cast
// cannot check this.
const PhysicsOwner* OwnerOf(const btCollisionObject* object) {
    return static_cast<const PhysicsOwner*>(object->getUserPointer());
}

// Distance is negative when shapes overlap, so the smallest is the deepest: of 0.004, -0.01 and
// 0.02 within 0.005 it picks -0.01. Null means no point is close enough.
const btManifoldPoint* DeepestPoint(const btPersistentManifold& manifold, float within) {
    const btManifoldPoint* best = nullptr;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& p = manifold.getContactPoint(i);
        if (p.getDistance() <= within && (!best || p.getDistance() < best->getDistance())) best = &p;
    }
    return best;
}


// By the time of the scan the solver has already changed the velocities, so an impact is measured
// with those from before the step. Owners without a body count as at rest.
glm::vec3 VelocityOf(const PhysicsOwner& owner) {
    return owner.body ? owner.body->VelocityBeforeStep() : glm::vec3(0.0f);
}

}  // namespace

void ContactTracker::Scan(btDispatcher& dispatcher) {
    ++scan_;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const PhysicsOwner* ownerA = OwnerOf(manifold.getBody0());
        const PhysicsOwner* ownerB = OwnerOf(manifold.getBody1());
        if (!ownerA || !ownerB || ownerA == ownerB) continue;
        if (manifold.getNumContacts() == 0) continue;
        // The lower id goes first, so a pair has one key whichever way round Bullet lists it;
        // Touching orders its key the same way.
        if (ownerA->id > ownerB->id) std::swap(ownerA, ownerB);
        const Key key{ownerA->id, ownerB->id};
        // A pair lasts while Bullet keeps any contact point for it (up to its breaking
        // distance), but begins only when a point really touches: a landing box that
        // settles with a tiny bounce has begun one collision, not three.
        if (auto known = pairs_.find(key); known != pairs_.end()) {
            known->second.scan = scan_;
            continue;
        }
        const bool trigger = ownerA->trigger || ownerB->trigger;
        // A trigger has to be reached or overlapped, while solid shapes count as touching from a
        // small gap.
        const btManifoldPoint* point = DeepestPoint(manifold, trigger ? 0.0f : kTouchDistance);
        if (!point) continue;

        const bool swapped = ownerA != OwnerOf(manifold.getBody0());
        // Once the pair is stored, another manifold for it in this scan takes the known branch
        // above and raises no second event.
        auto it = pairs_.try_emplace(key).first;
        it->second.scan = scan_;
        it->second.trigger = trigger;
        it->second.a = ownerA->object;
        it->second.b = ownerB->object;

        ContactEvent event;
        event.a = ownerA->object;
        event.b = ownerB->object;
        if (trigger) {
            event.kind = ContactEvent::Kind::TriggerEntered;
        } else {
            // Bullet's normal points from body 1 towards body 0.
            const glm::vec3 normalOn0 = ToGlm(point->m_normalWorldOnB);
            // The normal handed to each side points towards that side. If a box with id 7 is body
            // 0 on a floor with id 3, the ids swap them: a is the floor and gets down, b is the
            // box and gets up.
            const glm::vec3 normalA = swapped ? -normalOn0 : normalOn0;
            const glm::vec3 where = ToGlm(point->getPositionWorldOnB());
            // The whole difference in velocity counts, sliding included, not just the part along
            // the normal.
            const float speed = glm::length(VelocityOf(*ownerA) - VelocityOf(*ownerB));
            event.kind = ContactEvent::Kind::CollisionBegan;
            event.forA = Collision{ownerB->object, where, normalA, speed};
            event.forB = Collision{ownerA->object, where, -normalA, speed};
        }
        events_.push_back(std::move(event));
    }

    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.scan == scan_) {
            ++it;
            continue;
        }
        // Only triggers report an end; a collision that is over leaves the map silently.
        if (it->second.trigger) {
            ContactEvent event;
            event.kind = ContactEvent::Kind::TriggerExited;
            event.a = it->second.a;
            event.b = it->second.b;
            events_.push_back(std::move(event));
        }
        it = pairs_.erase(it);
    }
}

// The id can be in either half of a key, so the whole map is searched. Events already queued stay
// queued.
void ContactTracker::Forget(std::uint64_t ownerId) {
    std::erase_if(pairs_, [ownerId](const auto& entry) {
        return entry.first.first == ownerId || entry.first.second == ownerId;
    });
}

std::vector<ContactEvent> ContactTracker::TakeEvents() { return std::exchange(events_, {}); }

bool ContactTracker::Touching(std::uint64_t a, std::uint64_t b) const {
    return pairs_.contains(a < b ? Key{a, b} : Key{b, a});
}

}  // namespace rr
