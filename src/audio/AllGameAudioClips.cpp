/*
 * Reads the classic game's clip set from JSON and keeps one shared copy in CatalogCache. FromJson
 * checks the keys before it synthesises the effects, so a misspelt effect is reported by its own
 * name and not as a missing one.
 */
#include "audio/AllGameAudioClips.hpp"

#include <string>

#include "audio/ClipSetReader.hpp"
#include "platform/assets/CatalogCache.hpp"

namespace rr {
namespace {

bool IsEffectName(const std::string& name) { return AudioClipsTypeFromName(name).has_value(); }

}  // namespace

std::shared_ptr<const AllGameAudioClips> AllGameAudioClips::Instance() {
    return CatalogCache::Get<AllGameAudioClips>({"classic clips", "the classic game runs without sound"});
}

void AllGameAudioClips::ResetInstance() { CatalogCache::Reset<AllGameAudioClips>(); }

AllGameAudioClips AllGameAudioClips::FromJson(JsonReader& reader) {
    reader.AllowOnly({"type", "GameMusic", "SFXAudios", "LoadingBed"});
    AllGameAudioClips set;
    JsonReader music = reader.Object("GameMusic");
    set.GameMusic = ClipSetReader::Track(music, "GameMusic");
    // Effect fails on an absent clip, so Has must be asked first to keep this one optional;
    // LoadingBed stays null without it.
    if (reader.Has(kLoadingBed)) set.LoadingBed = ClipSetReader::Effect(reader, kLoadingBed, "missing");

    const JsonReader clips = reader.Object("SFXAudios");
    ClipSetReader::RefuseUnknownKeys(clips, IsEffectName, "not an AudioClipsType");
    // Sizing for all 16 slots up front lets the enum value serve as index: Siren lands in 15 while
    // 13 and 14 stay null.
    set.SFXAudios.resize(kAudioClipsSlotCount);
    for (int i = 0; i < kAudioClipsSlotCount; ++i) {
        const std::string name(kAudioClipsTypeNames[i]);
        if (!name.empty())
            set.SFXAudios[i] = ClipSetReader::Effect(clips, name, "missing (every AudioClipsType needs a clip)");
    }
    return set;
}

}  // namespace rr
