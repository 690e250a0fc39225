#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// The exhaust smoke of a car. It removes itself when it starts on a car that is on show in
// the menu, or when the vehicle settings switch particle effects off.
class CarExhaust : public Component {
protected:
    void OnStart() override;
};

}  // namespace rr
