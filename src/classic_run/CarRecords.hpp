#pragma once

#include "platform/assets/JsonReader.hpp"
#include "profile/S_CarDescription.hpp"

namespace rr {

// One classic car's stats for the classic garage: its name and the same five ratings as the
// current garage's description, each 0..1 (the garage shows Speed, Handling, Brake and
// Grip as bars; Acceleration is kept but not shown). Read from the same JSON form.
struct CarRecords : S_CarDescription {
    static constexpr const char* kAssetType = "CarRecords";

    static CarRecords FromJson(JsonReader& reader);
};

}  // namespace rr
