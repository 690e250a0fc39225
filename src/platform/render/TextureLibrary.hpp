#pragma once

#include <memory>
#include <string>

namespace rr {

class Texture;

// The game's textures made from recipes: "asphalt" is assets/textures/asphalt.json. Each is
// read once per process and shared (its pixels are made when first drawn, see Texture).
class TextureLibrary {
public:
    // Throws AssetError naming the file and the field when the recipe is missing or wrong.
    static std::shared_ptr<const Texture> Get(const std::string& name);
    // "textures/<name>.json", as errors name it.
    static std::string RecipePath(const std::string& name);
};

}  // namespace rr
