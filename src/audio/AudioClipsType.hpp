#pragma once

namespace rr {

// The classic generation's effects, by their index into MasterSoundManager::SFXAudios.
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

}  // namespace rr
