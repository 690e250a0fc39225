/*
 * Holds a picture given as pixels or made from a recipe at the first call of Pixels, which At goes
 * through too.
 */
#include "platform/render/Texture.hpp"

#include "platform/render/TextureRecipe.hpp"

namespace rr {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {
    // Short data is filled up with 255 and surplus cut, so At's index stays inside.
    pixels_.resize(size_t(width_) * size_t(height_) * 4, 255);
}

Texture::Texture(std::string name, std::shared_ptr<const TextureRecipe> recipe)
    : name_(std::move(name)), width_(recipe->size), height_(recipe->size), recipe_(std::move(recipe)) {}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    // Threads arriving meanwhile wait until the pixels are complete.
    if (recipe_) std::call_once(made_, [this] { pixels_ = recipe_->Synthesize(); });
    return pixels_;
}

glm::u8vec4 Texture::At(int x, int y) const {
    const std::vector<std::uint8_t>& p = Pixels();
    if (width_ <= 0 || height_ <= 0) return glm::u8vec4(255);
    // Brings negatives into range too: -1 in a width of 4 becomes 3.
    x = ((x % width_) + width_) % width_;
    y = ((y % height_) + height_) % height_;
    const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

}  // namespace rr
