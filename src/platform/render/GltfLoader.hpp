#pragma once

#include <filesystem>

#include "platform/render/Model.hpp"

namespace rr {

// Reads a glTF 2.0 model (".gltf" with its buffers and images, or one ".glb") into a Model:
// every triangle primitive of the default scene's nodes becomes a part, its node transforms
// baked into the mesh, with the material's base colour and base colour texture. Missing
// normals are worked out from the faces; missing texture coordinates are 0 and missing
// vertex colours white. Throws AssetError naming the file, where in it, and what is wrong.
class GltfLoader {
public:
    static Model Load(const std::filesystem::path& file);
};

}  // namespace rr
