#pragma once

namespace rr {

// The field and operation tables of the classic home menu's components: the main menu, the
// top bar, the settings, the message dialog, and the profile's panel record.
class ClassicMenuComponentTypes {
public:
    static void Declare();
};

}  // namespace rr
