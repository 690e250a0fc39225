#pragma once

namespace rr {

// What an on-screen driving button does.
enum class DriveControl { Gas, Brake, Left, Right, Handbrake, Boost };

}  // namespace rr
