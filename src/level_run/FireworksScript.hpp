#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class SceneObject;

// The finish fireworks: switched on by the finishing show.
class FireworksScript : public Component {
public:
    static inline thread_local FireworksScript* instance = nullptr;

    Weak<SceneObject> fireworksObj;
    static constexpr const char* kFireworksClip = "Fireworks";

    // Enables fireworksObj, and the rockets are heard. Bound as "FireworksScript.ActiveFireWorks".
    void ActiveFireWorks();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
