#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class AudioSource;
class CarController;

// A wheel model of a car: its object follows the wheel (suspension, steering and spin)
// every frame, and its skid sound follows the wheel's slip every physics step.
class CarWheel : public Component {
public:
    explicit CarWheel(int wheelIndex = 0) : index(wheelIndex) {}

    int index;
    AudioSource* skidSound = nullptr;

    CarController* Car() const { return car_.Get(); }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    Weak<CarController> car_;
};

}  // namespace rr
