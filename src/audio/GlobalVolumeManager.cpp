#include "audio/GlobalVolumeManager.hpp"

#include "platform/core/World.hpp"

namespace rr {

GlobalVolumeManager* GlobalVolumeManager::Instance() {
    if (GlobalVolumeManager* cached = instance_.Get()) return cached;
    const World* world = World::Current();
    instance_ = Weak<GlobalVolumeManager>(world ? world->FindComponent<GlobalVolumeManager>() : nullptr);
    return instance_.Get();
}

GlobalVolumeManager& GlobalVolumeManager::AddTo(SceneObject& parent) {
    SceneObject& object = parent.CreateChild("GlobalVolumeManager");
    SceneObject& effect = object.CreateChild("NosEffectVolume");
    effect.SetActive(false);
    GlobalVolumeManager& manager = object.AddComponent<GlobalVolumeManager>();
    manager.NosEffectVolume = &effect;
    return manager;
}

}  // namespace rr
