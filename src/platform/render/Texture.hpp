#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rr {

struct TextureRecipe;

// A picture laid over a mesh by its texture coordinates: RGBA8 pixels, row 0 at v = 0, and
// repeating past 0..1. The renderer multiplies its colour with the vertex colours and the
// piece's own colour; its alpha says how much the piece's colour tints it: 1 (the usual,
// and what every picture from a file has) takes the piece's colour all over, 0 keeps the
// picture's own colour (a road's white markings on a road of any colour).
//
// A texture from a recipe makes its pixels the first time they are asked for (from any
// thread), so a world that is never drawn never pays for them.
class Texture {
public:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels);
    Texture(std::string name, std::shared_ptr<const TextureRecipe> recipe);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const TextureRecipe* Recipe() const { return recipe_.get(); }
    // width × height × 4 bytes.
    const std::vector<std::uint8_t>& Pixels() const;
    // The pixel at (x, y), each wrapped into the picture.
    glm::u8vec4 At(int x, int y) const;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<const TextureRecipe> recipe_;
    mutable std::once_flag made_;
    mutable std::vector<std::uint8_t> pixels_;
};

}  // namespace rr
