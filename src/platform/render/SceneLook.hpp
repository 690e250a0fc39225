#pragma once

#include "platform/core/Component.hpp"
#include "platform/render/RenderSettings.hpp"

namespace rr {

// The sky and the air a fixed scene wants (the showroom's dim studio), made the look being
// drawn when the scene comes in. A level sets its own look from its level file.
class SceneLook : public Component {
public:
    RenderSettings look;

protected:
    void OnCreated() override;
};

}  // namespace rr
