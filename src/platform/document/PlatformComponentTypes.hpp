#pragma once

namespace rr {

// Declares the engine's own components to scene documents: UI, animation, effects, render,
// sound and the vehicle kit's on-screen controls. Safe to call more than once.
class PlatformComponentTypes {
public:
    static void Register();
};

}  // namespace rr
