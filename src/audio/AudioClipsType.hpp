#pragma once

namespace rr {

// Stand-in until the classic sound manager lands: the classic sound effects by index.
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
