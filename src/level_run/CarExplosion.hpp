#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class SceneObject;

// The explosion of a hurdle hit; the classic run enables ExplosionParticle.
class CarExplosion : public Component {
public:
    static inline thread_local CarExplosion* Instance = nullptr;

    Weak<SceneObject> ExplosionParticle;

    // Builds "CarExplosion" under `parent` with its hidden "ExplosionParticle".
    static CarExplosion& AddTo(SceneObject& parent);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
