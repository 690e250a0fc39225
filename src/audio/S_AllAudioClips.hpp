#pragma once

#include <map>
#include <memory>
#include <string>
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
//    "AudioClips": {"Checkpoint": <clip recipe>, "ButtonPress": ..., ...},
//    "MoreClips"?: {"Fireworks": <clip recipe>, "RewardTally": ..., ...}}
//
// MoreClips are the effects beyond the sound types, played over whatever effect is sounding
// (fireworks, the tally of a reward), each named by its key.
//
// A recipe is ClipRecipe's JSON form; an effect recipe's "name", if given, must be its key.
class S_AllAudioClips {
public:
    static constexpr const char* kAssetType = "S_AllAudioClips";

    std::vector<std::shared_ptr<const AudioClip>> MusicAudioClips;
    std::vector<std::shared_ptr<const AudioClip>> AudioClips;  // indexed by AudioClipType
    std::map<std::string, std::shared_ptr<const AudioClip>> MoreClips;

    // Loads and synthesises "S_AllAudioClips" on first use. A missing or unusable file gets
    // one error line and an empty set, so the game runs on without sound.
    static std::shared_ptr<const S_AllAudioClips> Instance();
    // Forgets the cached set (tests, or after the resources change).
    static void ResetInstance();

    // Nullptr for a type outside the set.
    const AudioClip* Clip(AudioClipType type) const;
    std::shared_ptr<const AudioClip> MoreClip(const std::string& name) const;

    static S_AllAudioClips FromJson(JsonReader& reader);
};

}  // namespace rr
