#pragma once

#include "platform/assets/JsonReader.hpp"
#include "profile/S_CarDescription.hpp"

namespace rr {

// Stand-in until the classic catalogs land: one classic car's stats for the classic garage.
struct CarRecords : S_CarDescription {
    static constexpr const char* kAssetType = "CarRecords";
};

}  // namespace rr
