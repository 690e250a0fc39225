#pragma once

namespace rr {

// The field and operation tables of the classic garage and the classic level list.
class ClassicGarageComponentTypes {
public:
    static void Declare();
};

}  // namespace rr
