#pragma once

namespace rr {

// The field and operation tables of the classic edition's loading panel and of the marker
// that keeps the classic services across loads.
class ClassicLoadingComponentTypes {
public:
    static void Declare();
};

}  // namespace rr
