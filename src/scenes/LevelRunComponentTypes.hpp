#pragma once

namespace rr {

// The field and operation tables of the game's level run and stunt car components.
class LevelRunComponentTypes {
public:
    static void Declare();
};

}  // namespace rr
