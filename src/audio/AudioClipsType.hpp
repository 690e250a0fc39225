#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace rr {

// The classic game's sound effects; the value is the index into MasterSoundManager's
// SFXAudios. 13 and 14 are not used: their slots stay empty so that Siren keeps 15.
enum class AudioClipsType {
    ButtonPress = 0,
    PlayAndStart = 1,
    NextCar = 2,
    CarBlast = 3,
    Explosion = 4,
    CheckPoint = 5,
    One = 6,
    Two = 7,
    Three = 8,
    Go = 9,
    Win = 10,
    Lose = 11,
    Cash = 12,
    Siren = 15,
};

// Slots of SFXAudios: 0 to 15.
inline constexpr int kAudioClipsSlotCount = 16;

// Names by slot, empty for the two unused slots: each classic effect clip carries its
// type's name.
inline constexpr std::array<std::string_view, kAudioClipsSlotCount> kAudioClipsTypeNames = {
    "ButtonPress", "PlayAndStart", "NextCar", "CarBlast", "Explosion", "CheckPoint", "One",   "Two",
    "Three",       "Go",           "Win",     "Lose",     "Cash",      "",           "",      "Siren"};

inline constexpr std::string_view AudioClipsTypeName(AudioClipsType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kAudioClipsSlotCount ? kAudioClipsTypeNames[i] : std::string_view();
}

inline std::optional<AudioClipsType> AudioClipsTypeFromName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    for (int i = 0; i < kAudioClipsSlotCount; ++i)
        if (kAudioClipsTypeNames[i] == name) return static_cast<AudioClipsType>(i);
    return std::nullopt;
}

}  // namespace rr
