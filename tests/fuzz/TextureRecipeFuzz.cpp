// A texture recipe under textures/: read as the texture library reads it and, when taken,
// painted to its pixels; or refused with one line.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzData.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/render/TextureRecipe.hpp"

namespace {

// Big many-layered textures are correct but slow to paint; fuzzing paints the smaller ones.
constexpr double kMostPixelLayers = 4.0e6;

}  // namespace

RR_FUZZ_TARGET(texture_recipe) {
    rr::fuzz::FuzzData data;
    const std::string file = rr::TextureLibrary::RecipePath("asphalt");
    data.Plant(file, bytes);
    try {
        const nlohmann::json json = rr::Assets::ReadJsonFile(file);
        rr::JsonReader reader(json, file);
        const rr::TextureRecipe recipe = rr::TextureRecipe::FromJson(reader);
        if (double(recipe.size) * recipe.size * double(recipe.layers.size() + 1) > kMostPixelLayers) return;
        const std::vector<std::uint8_t> pixels = recipe.Synthesize();
        if (pixels.size() != std::size_t(recipe.size) * std::size_t(recipe.size) * 4)
            rr::fuzz::FuzzData::Fail("a texture of " + std::to_string(pixels.size()) + " bytes");
    } catch (const rr::AssetError& e) {
        rr::fuzz::FuzzData::RequireOneLine(e, file);
    }
}
