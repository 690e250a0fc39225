// A clip recipe, as the catalogs, level files and car files hold them: read, and when taken,
// synthesized; or refused with one line (an AssetError), or, for layers that cannot be
// placed, the std::invalid_argument its callers turn into one.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzData.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/sound/AudioClip.hpp"
#include "platform/sound/ClipRecipe.hpp"

namespace {

// Long clips are correct but slow to make; fuzzing makes the short ones.
constexpr double kMostSamples = 2.0e6;

}  // namespace

RR_FUZZ_TARGET(clip_recipe) {
    rr::fuzz::FuzzData data;
    const std::string file = "clip.json";
    data.Plant(file, bytes);
    try {
        const nlohmann::json json = rr::Assets::ReadJsonFile(file);
        const rr::ClipRecipe recipe = rr::ClipRecipe::FromJson(json);
        if (recipe.TotalLength() * recipe.sampleRate > kMostSamples) return;
        const auto clip = rr::AudioClip::FromRecipe(recipe);
        for (float sample : clip->Samples())
            if (!(sample >= -1.0f && sample <= 1.0f)) rr::fuzz::FuzzData::Fail("a sample outside [-1, 1]");
    } catch (const rr::AssetError& e) {
        rr::fuzz::FuzzData::RequireOneLine(e, "");
    } catch (const std::invalid_argument& e) {
        rr::fuzz::FuzzData::RequireOneLine(e, "");
    }
}
