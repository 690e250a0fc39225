#include "audio/S_AllAudioClips.hpp"

#include <exception>
#include <string>

#include "platform/assets/CatalogCache.hpp"
#include "platform/sound/ClipRecipe.hpp"

namespace rr {
namespace {

// One recipe synthesised; a recipe the synthesiser refuses is reported at its place in the file.
std::shared_ptr<const AudioClip> Synthesize(const JsonReader& at, ClipRecipe recipe) {
    try {
        return AudioClip::FromRecipe(recipe);
    } catch (const std::exception& e) {
        at.Fail(e.what());
    }
}

std::shared_ptr<const AudioClip> ReadMusic(JsonReader& at, size_t index) {
    ClipRecipe recipe = ClipRecipe::FromJson(at);
    if (recipe.name.empty()) recipe.name = "Music" + std::to_string(index);
    return Synthesize(at, std::move(recipe));
}

std::shared_ptr<const AudioClip> ReadEffect(const JsonReader& clips, AudioClipType type) {
    const std::string name(AudioClipTypeName(type));
    if (!clips.Has(name)) clips.Fail(name, "missing (every AudioClipType needs a clip)");
    JsonReader at = clips.Field(name);
    ClipRecipe recipe = ClipRecipe::FromJson(at);
    if (!recipe.name.empty() && recipe.name != name)
        at.Fail("name", "\"" + recipe.name + "\" must be the clip's type, \"" + name + "\"");
    recipe.name = name;
    return Synthesize(at, std::move(recipe));
}

}  // namespace

std::shared_ptr<const S_AllAudioClips> S_AllAudioClips::Instance() {
    return CatalogCache::Get<S_AllAudioClips>({"clips", "the game runs without sound"});
}

void S_AllAudioClips::ResetInstance() { CatalogCache::Reset<S_AllAudioClips>(); }

const AudioClip* S_AllAudioClips::Clip(AudioClipType type) const {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(AudioClips.size()) ? AudioClips[i].get() : nullptr;
}

S_AllAudioClips S_AllAudioClips::FromJson(JsonReader& reader) {
    S_AllAudioClips set;
    size_t index = 0;
    set.MusicAudioClips = reader.Array("MusicAudioClips", [&](JsonReader& at) { return ReadMusic(at, index++); });
    if (set.MusicAudioClips.size() < 2)
        reader.Fail("MusicAudioClips", "needs the menu track and at least one gameplay track");

    const JsonReader clips = reader.Object("AudioClips");
    for (const auto& [key, unused] : clips.Json().items()) {
        if (!key.starts_with('_') && !AudioClipTypeFromName(key))
            clips.Fail(key, "not an AudioClipType");
    }
    for (int i = 0; i < kAudioClipTypeCount; ++i)
        set.AudioClips.push_back(ReadEffect(clips, static_cast<AudioClipType>(i)));
    return set;
}

}  // namespace rr
