#pragma once

#include <memory>
#include <vector>

#include "audio/AudioClipType.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/sound/AudioClip.hpp"

namespace rr {

// The game's clips, synthesised from the recipes of resources/S_AllAudioClips.json:
// music tracks (0 the main-menu track, 1 and up gameplay tracks) and one effect clip per
// AudioClipType, named after its type.
//
//   {"type": "S_AllAudioClips",
//    "MusicAudioClips": [<clip recipe>, ...],
//    "AudioClips": {"Checkpoint": <clip recipe>, "ButtonPress": ..., ...}}
//
// A recipe is ClipRecipe's JSON form; an effect recipe's "name", if given, must be its key.
class S_AllAudioClips {
public:
    static constexpr const char* kAssetType = "S_AllAudioClips";

    std::vector<std::shared_ptr<const AudioClip>> MusicAudioClips;
    std::vector<std::shared_ptr<const AudioClip>> AudioClips;  // indexed by AudioClipType

    // Loads and synthesises "S_AllAudioClips" on first use. A missing or unusable file gets
    // one error line and an empty set, so the game runs on without sound.
    static std::shared_ptr<const S_AllAudioClips> Instance();
    // Forgets the cached set (tests, or after the resources change).
    static void ResetInstance();

    // Nullptr for a type outside the set.
    const AudioClip* Clip(AudioClipType type) const;

    static S_AllAudioClips FromJson(JsonReader& reader);
};

}  // namespace rr
