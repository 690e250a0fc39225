#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// Keeps what stands at the horizon (the mountain ring, the clouds) round the camera: after
// every frame's moves its object stands where the main camera is, at its own height, so the
// mountains stay as far off wherever the car goes, as the sky does.
class Horizon : public Component {
protected:
    void OnStart() override { Follow(); }
    void OnLateFrame() override { Follow(); }

private:
    void Follow();
};

}  // namespace rr
