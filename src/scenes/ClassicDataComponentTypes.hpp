#pragma once

namespace rr {

// Declares the classic game's data and sound components to scene documents.
class ClassicDataComponentTypes {
public:
    static void Declare();
};

}  // namespace rr
