#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Component.hpp"

namespace rr {

// A view into the world from its object (looking along the object's forward, -Z). The face
// draws through the main camera: of the enabled cameras on active objects, the one with
// the highest depth (the newest on a tie).
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    int depth = 0;
    glm::vec4 clearColor{0.45f, 0.65f, 0.9f, 1.0f};

    static Camera* Main();
    static const std::vector<Camera*>& LiveCameras();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
