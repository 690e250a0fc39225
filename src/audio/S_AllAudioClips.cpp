/*
 * Builds the game's clip set from JSON and hands out its clips by type or by name. FromJson reads
 * the tracks, then one effect for each AudioClipType, then the optional extras, and Instance gets
 * the result through the cache. Lookups that find nothing give null.
 */
#include "audio/S_AllAudioClips.hpp"

#include <string>

#include "audio/ClipSetReader.hpp"
#include "platform/assets/CatalogCache.hpp"

namespace rr {
namespace {

bool IsEffectName(const std::string& name) { return AudioClipTypeFromName(name).has_value(); }

}  // namespace

std::shared_ptr<const S_AllAudioClips> S_AllAudioClips::Instance() {
    return CatalogCache::Get<S_AllAudioClips>({"clips", "the game runs without sound"});
}

void S_AllAudioClips::ResetInstance() { CatalogCache::Reset<S_AllAudioClips>(); }

// The pointer owns nothing: it is good only while the set lives, unlike the shared clip that
// MoreClip returns.
const AudioClip* S_AllAudioClips::Clip(AudioClipType type) const {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(AudioClips.size()) ? AudioClips[i].get() : nullptr;
}

std::shared_ptr<const AudioClip> S_AllAudioClips::MoreClip(const std::string& name) const {
    auto it = MoreClips.find(name);
    return it == MoreClips.end() ? nullptr : it->second;
}

S_AllAudioClips S_AllAudioClips::FromJson(JsonReader& reader) {
    S_AllAudioClips set;
    size_t index = 0;
    // The index counts the tracks as they are read, so the first is offered the name Music0 and
    // the next Music1.
    set.MusicAudioClips = reader.Array("MusicAudioClips", [&](JsonReader& at) {
        return ClipSetReader::Track(at, "Music" + std::to_string(index++));
    });
    if (set.MusicAudioClips.size() < 2)
        reader.Fail("MusicAudioClips", "needs the menu track and at least one gameplay track");

    const JsonReader clips = reader.Object("AudioClips");
    ClipSetReader::RefuseUnknownKeys(clips, IsEffectName, "not an AudioClipType");
    // Reading in the order of the type numbers makes a clip's position in AudioClips equal its
    // type, which Clip relies on; skipping a type would shift those after it.
    for (int i = 0; i < kAudioClipTypeCount; ++i) {
        const std::string name(kAudioClipTypeNames[i]);
        set.AudioClips.push_back(ClipSetReader::Effect(clips, name, "missing (every AudioClipType needs a clip)"));
    }
    if (reader.Has("MoreClips")) {
        const JsonReader more = reader.Object("MoreClips");
        for (const auto& [name, unused] : more.Json().items())
            if (!name.starts_with('_')) set.MoreClips[name] = ClipSetReader::Effect(more, name, "");
    }
    return set;
}

}  // namespace rr
