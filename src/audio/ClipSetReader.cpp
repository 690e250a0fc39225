/*
 * Turns the recipes of a clip set into audio clips, with errors reported at the place in the JSON
 * they belong to. Track and Effect both settle the clip's name first and then pass the recipe to
 * Synthesize.
 */
#include "audio/ClipSetReader.hpp"

#include <exception>

#include "platform/assets/Assets.hpp"
#include "platform/sound/ClipRecipe.hpp"
#include "platform/sound/SongRecipe.hpp"

namespace rr {
namespace {

std::shared_ptr<const AudioClip> Synthesize(const JsonReader& at, const ClipRecipe& recipe) {
    try {
        return AudioClip::FromRecipe(recipe);
    } catch (const std::exception& e) {
        // Rethrows through the reader so that the message carries the recipe's position. Fail must
        // not return, as there is no clip to give back.
        at.Fail(e.what());
    }
}

}  // namespace

std::shared_ptr<const AudioClip> ClipSetReader::Track(JsonReader& at, const std::string& name) {
    // A track is either {"song": file} with no other key or a recipe written in place. The
    // is_object test comes first so that Has is not asked of another kind of value.
    if (at.Json().is_object() && at.Has("song")) {
        at.AllowOnly({"song"});
        const std::string file = at.String("song");
        const nlohmann::json json = Assets::ReadJsonFile(file);
        JsonReader song(json, file);
        ClipRecipe recipe = SongRecipe::FromJson(song).ToClip();
        if (recipe.name.empty()) recipe.name = name;
        return Synthesize(at, recipe);
    }
    ClipRecipe recipe = ClipRecipe::FromJson(at);
    if (recipe.name.empty()) recipe.name = name;
    return Synthesize(at, recipe);
}

std::shared_ptr<const AudioClip> ClipSetReader::Effect(const JsonReader& clips, const std::string& name,
                                                       const std::string& what) {
    if (!clips.Has(name)) clips.Fail(name, what);
    JsonReader at = clips.Field(name);
    ClipRecipe recipe = ClipRecipe::FromJson(at);
    if (!recipe.name.empty() && recipe.name != name)
        at.Fail("name", "\"" + recipe.name + "\" must be the clip's type, \"" + name + "\"");
    // An effect's name may be left out of its recipe, so it is filled in from the key here.
    recipe.name = name;
    return Synthesize(at, recipe);
}

void ClipSetReader::RefuseUnknownKeys(const JsonReader& clips, bool (*isKnown)(const std::string&),
                                      const std::string& what) {
    // Keys starting with an underscore are let through, which leaves room for notes such as
    // "_note".
    for (const auto& [key, unused] : clips.Json().items())
        if (!key.starts_with('_') && !isKnown(key)) clips.Fail(key, what);
}

}  // namespace rr
