#include "audio/GlobalVolumeManager.hpp"

#include "platform/core/World.hpp"

namespace rr {

GlobalVolumeManager* GlobalVolumeManager::Instance() {
    if (GlobalVolumeManager* cached = instance_.Get()) return cached;
    // With none on this thread there is nothing to find: the car asks on every physics step,
    // and a walk over every object of the world each time was most of the step's cost.
    if (alive_ == 0) return nullptr;
    const World* world = World::Current();
    instance_ = Weak<GlobalVolumeManager>(world ? world->FindComponent<GlobalVolumeManager>() : nullptr);
    return instance_.Get();
}

}  // namespace rr
