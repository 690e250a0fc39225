#pragma once

namespace rr {

// The field and operation tables of the game's menus, loading screen, profile, audio and ads components.
class FrontEndComponentTypes {
public:
    static void Declare();
};

}  // namespace rr
