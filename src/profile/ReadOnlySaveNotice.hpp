#pragma once

namespace rr {

// What the menu says once when the save was loaded but cannot be written.
inline constexpr const char* kReadOnlySaveHeading = "Progress Not Saved";
inline constexpr const char* kReadOnlySaveText = "The save file cannot be written: changes will not be kept.";

}  // namespace rr
