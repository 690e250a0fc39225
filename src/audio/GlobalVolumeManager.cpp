#include "audio/GlobalVolumeManager.hpp"

#include "platform/core/World.hpp"

namespace rr {

GlobalVolumeManager* GlobalVolumeManager::Instance() {
    if (GlobalVolumeManager* cached = instance_.Get()) return cached;
    const World* world = World::Current();
    instance_ = Weak<GlobalVolumeManager>(world ? world->FindComponent<GlobalVolumeManager>() : nullptr);
    return instance_.Get();
}

}  // namespace rr
