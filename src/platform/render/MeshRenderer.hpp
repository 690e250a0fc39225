#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Component.hpp"

namespace rr {

// The simple solids the game's tracks, props and cars are drawn with, centred on the
// object and scaled by `size` (metres, before the object's own scale). A wedge is a ramp:
// its top face rises from the back edge (+Z) to the front edge (-Z) along its length.
enum class MeshShape { Box, Wedge, Cylinder, Sphere, Plane };

class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    // Lit by nothing: drawn in its colour at full strength (lamps, glowing signs).
    bool unlit = false;
    bool castShadows = true;

    // Adds a solid of `shape`, `size` and `color` to `object`.
    static MeshRenderer& AddTo(SceneObject& object, MeshShape shape, glm::vec3 size, glm::vec4 color);

    // Drawn when enabled on an active object.
    bool Visible() const { return IsActiveAndEnabled(); }
    static const std::vector<MeshRenderer*>& LiveRenderers();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
