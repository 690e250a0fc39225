#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace rr {

class SceneObject;
class Texture;
struct Mesh;

// A 3D model: meshes, each with its colour and maybe a texture, in the model's own frame
// (metres, +Y up, forward -Z). An artist's glTF file gives one (GltfLoader); the game's own
// recipes may too.
struct Model {
    struct Part {
        std::shared_ptr<const Mesh> mesh;
        std::shared_ptr<const Texture> texture;
        glm::vec4 color{1.0f};
    };
    std::string name;
    std::vector<Part> parts;

    // Shows the model on `object`: one MeshRenderer per part.
    void AddTo(SceneObject& object) const;
};

}  // namespace rr
