#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class SceneObject;

// Holds the screen effect that the nitrous boost switches on while it pushes the car.
class GlobalVolumeManager : public Component {
public:
    SceneObject* NosEffectVolume = nullptr;

    // The cached manager, else the first one found in the loaded scenes (then cached);
    // nullptr when there is none.
    static GlobalVolumeManager* Instance();

private:
    static inline thread_local Weak<GlobalVolumeManager> instance_;
};

}  // namespace rr
