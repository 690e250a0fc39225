#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.hpp"

namespace rr {

struct Mesh;
class Texture;

// The simple solids the game's tracks, props and cars are drawn with, centred on the
// object and scaled by `size` (metres, before the object's own scale). A wedge is a ramp:
// its top face rises from the back edge (+Z) to the front edge (-Z) along its length.
enum class MeshShape { Box, Wedge, Cylinder, Sphere, Plane };

// What an object looks like: one of the solids, or a shared mesh when `mesh` is set (drawn in
// the object's own frame, stretched by `size` and the object's scale like a solid). Either
// may carry a texture laid over its texture coordinates times `uvScale` (a slab 40 m long
// with a texture that should repeat every 8 m takes {1, 5}). What is drawn is the texture's
// colour times the vertex colours times `color` (see Texture for how its alpha tints).

class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Texture> texture;
    glm::vec2 uvScale{1.0f};
    glm::vec3 size{1.0f};
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    // Lit by nothing: drawn in its colour at full strength (lamps, glowing signs).
    bool unlit = false;
    bool castShadows = true;
    // Drawn after every other opaque solid: the ground and the horizon, which the road, the
    // cars and the scenery stand on or in front of, so that the depth test spares the pixels
    // those cover (a software renderer pays for every pixel it shades).
    bool drawLast = false;

    // Adds a solid of `shape`, `size` and `color` to `object`.
    static MeshRenderer& AddTo(SceneObject& object, MeshShape shape, glm::vec3 size, glm::vec4 color);
    // Adds a shared mesh at its own size, in `color`, with `texture` if given.
    static MeshRenderer& AddMesh(SceneObject& object, std::shared_ptr<const Mesh> mesh, glm::vec4 color,
                                 std::shared_ptr<const Texture> texture = nullptr);

    // Drawn when enabled on an active object.
    bool Visible() const { return IsActiveAndEnabled(); }
    static const std::vector<MeshRenderer*>& LiveRenderers();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
