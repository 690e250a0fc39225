#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class RigidBody;
class SceneObject;
struct CarTemplate;

// The loose wheels that fly off a wrecked car. Each loose wheel rests hidden on the car at
// its wheel's place; DestroyWheels frees and throws them, and 3 s later (game time)
// ResetWheels hides them and puts them back.
class DestructableWheels : public Component {
public:
    static inline thread_local DestructableWheels* Instance = nullptr;
    static constexpr float kThrowImpulse = 30.0f;  // N·s, straight down
    static constexpr float kResetDelay = 3.0f;
    static constexpr const char* kResetCall = "ResetWheels";
    static constexpr float kWheelMass = 20.0f;

    // Indexed alike, one entry per wheel.
    std::vector<Weak<SceneObject>> Wheels;
    std::vector<Weak<SceneObject>> wheelTransforms;
    std::vector<Weak<RigidBody>> wheelRigidbodies;

    // Bound as "DestructableWheels.DestroyWheels" / ".ResetWheels".
    void DestroyWheels();
    void ResetWheels();

    // Builds "DestructableWheels" on a car being assembled: a resting place and a hidden,
    // kinematic loose wheel (sphere collider, cylinder model) per wheel of the template.
    static DestructableWheels& AddTo(SceneObject& car, const CarTemplate& carTemplate);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
