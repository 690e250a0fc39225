#pragma once

namespace rr {

// Declares every component of the game and the engine to scene documents, once.
class GameComponentTypes {
public:
    static void Register();
};

}  // namespace rr
