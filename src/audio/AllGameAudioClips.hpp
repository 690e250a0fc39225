#pragma once

#include <memory>
#include <vector>

#include "audio/AudioClipsType.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/sound/AudioClip.hpp"

namespace rr {

// The classic game's clips, synthesised from the recipes of resources/AllGameAudioClips.json:
// the one game music track and one effect clip per AudioClipsType, named after its type.
//
//   {"type": "AllGameAudioClips",
//    "GameMusic": <clip recipe>,
//    "SFXAudios": {"ButtonPress": <clip recipe>, "PlayAndStart": ..., ..., "Siren": ...},
//    "LoadingBed"?: <clip recipe>}
//
// A recipe is ClipRecipe's JSON form; an effect recipe's "name", if given, must be its key.
class AllGameAudioClips {
public:
    static constexpr const char* kAssetType = "AllGameAudioClips";

    std::shared_ptr<const AudioClip> GameMusic;
    // The quiet loop under the covered loading screen, if the set has one.
    static constexpr const char* kLoadingBed = "LoadingBed";
    std::shared_ptr<const AudioClip> LoadingBed;
    // Indexed by AudioClipsType, kAudioClipsSlotCount long; the unused slots 13 and 14 empty.
    std::vector<std::shared_ptr<const AudioClip>> SFXAudios;

    // Loads and synthesises "AllGameAudioClips" on first use. A missing or unusable file gets
    // one error line and an empty set, so the classic game runs on without sound.
    static std::shared_ptr<const AllGameAudioClips> Instance();
    // Forgets the cached set (tests, or after the resources change).
    static void ResetInstance();

    static AllGameAudioClips FromJson(JsonReader& reader);
};

}  // namespace rr
