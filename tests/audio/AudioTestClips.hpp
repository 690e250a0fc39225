#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioClipType.hpp"
#include "audio/S_AllAudioClips.hpp"

namespace rr::test {

// Length is samples divided by rate: 0.5 seconds at 1000 per second gives 500 zero samples, which
// keeps even the 20-second tracks small.
inline std::shared_ptr<const AudioClip> SilentClip(const std::string& name, float seconds) {
    constexpr int kRate = 1000;
    return std::make_shared<const AudioClip>(name, kRate, std::vector<float>(size_t(seconds * kRate), 0.0f));
}

// Music tracks "Track0".."Track<n-1>" and one effect per type, named after it.
inline std::shared_ptr<const S_AllAudioClips> TestClips(int musicTracks = 3) {
    auto clips = std::make_shared<S_AllAudioClips>();
    for (int i = 0; i < musicTracks; ++i) clips->MusicAudioClips.push_back(SilentClip("Track" + std::to_string(i), 20.0f));
    for (std::string_view name : kAudioClipTypeNames) clips->AudioClips.push_back(SilentClip(std::string(name), 0.5f));
    return clips;
}

}  // namespace rr::test
