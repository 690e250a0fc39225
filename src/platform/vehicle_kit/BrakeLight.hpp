#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class CarController;

// A brake light of a car: every frame it shines in proportion to the brake the car applies,
// up to maxLightIntensity, or at full while ShowLights is set. `intensity` is what the face
// draws.
class BrakeLight : public Component {
public:
    float maxLightIntensity = 1.0f;
    bool ShowLights = false;
    float intensity = 0.0f;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    Weak<CarController> car_;
};

}  // namespace rr
