#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace rr {

// The game's sound effects; the value is the index into S_AllAudioClips::AudioClips.
enum class AudioClipType {
    Checkpoint = 0,
    ButtonPress = 1,
    MissionCompleteSlide = 2,
    MissionCompleteSound = 3,
    Blast = 4,
    MissionStart = 5,
    GoSound = 6,
    PlayBtn = 7,
    PlayAndCar = 8,
    NextButton = 9,
    AudienceClap = 10,
};

inline constexpr int kAudioClipTypeCount = 11;

// Names in value order: each effect clip carries its type's name.
inline constexpr std::array<std::string_view, kAudioClipTypeCount> kAudioClipTypeNames = {
    "Checkpoint", "ButtonPress", "MissionCompleteSlide", "MissionCompleteSound", "Blast",     "MissionStart",
    "GoSound",    "PlayBtn",     "PlayAndCar",           "NextButton",           "AudienceClap"};

inline constexpr std::string_view AudioClipTypeName(AudioClipType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kAudioClipTypeCount ? kAudioClipTypeNames[i] : std::string_view();
}

inline std::optional<AudioClipType> AudioClipTypeFromName(std::string_view name) {
    for (int i = 0; i < kAudioClipTypeCount; ++i)
        if (kAudioClipTypeNames[i] == name) return static_cast<AudioClipType>(i);
    return std::nullopt;
}

}  // namespace rr
