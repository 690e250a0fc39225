#pragma once

namespace rr {

// The field and operation tables of the classic level run: its controller, the car's
// trigger handling, the intro camera's rig, the wrong-way check and the hurdle's explosion.
class ClassicRunComponentTypes {
public:
    static void Declare();
};

}  // namespace rr
