#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class SceneObject;

// Holds the screen effect that the nitrous boost switches on while it pushes the car.
class GlobalVolumeManager : public Component {
public:
    SceneObject* NosEffectVolume = nullptr;

    GlobalVolumeManager() { ++alive_; }
    ~GlobalVolumeManager() override { --alive_; }
    GlobalVolumeManager(const GlobalVolumeManager&) = delete;
    GlobalVolumeManager& operator=(const GlobalVolumeManager&) = delete;

    // The cached manager, else the first one found in the loaded scenes (then cached);
    // nullptr when there is none.
    static GlobalVolumeManager* Instance();

private:
    static inline thread_local Weak<GlobalVolumeManager> instance_;
    // Managers that exist on this thread (each world runs on one thread).
    static inline thread_local int alive_ = 0;
};

}  // namespace rr
