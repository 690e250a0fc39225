#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.hpp"

namespace rr {

// A light from its object: a directional light shines along the object's forward (-Z), a
// point light out from the object's place up to `range` metres.
enum class LightKind { Directional, Point };

class Light : public Component {
public:
    LightKind kind = LightKind::Directional;
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    float range = 10.0f;

    static const std::vector<Light*>& LiveLights();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
