#pragma once

#include "platform/sound/MixScene.hpp"

namespace rr {

class World;

// Tells the mix what the game is doing, from what it shows: a loading screen up, no car
// (the menus), the car held still before it is first driven (the countdown) or after (a
// wreck, the result; in the classic edition also a finished or failed run), the car
// driven, or the game stopped (paused). Both editions.
class MixSnapshotReader {
public:
    MixSnapshot Read(World& world);
    // Whether the game is the classic edition (known once its sound manager has been seen).
    bool Classic() const { return classic_; }

private:
    const void* car_ = nullptr;  // the car of the run being watched
    bool driven_ = false;        // whether it has been driven yet
    bool classic_ = false;
};

}  // namespace rr
