#pragma once

namespace rr {

// The chase camera's modes. A game may add its own above Top (the camera hands any other
// value to ChaseCamera::UpdateOtherMode).
enum class CameraMode : int {
    ThirdPerson = 0,
    FirstPerson = 1,
    Wheel = 2,
    Fixed = 3,
    Cinematic = 4,
    Top = 5,
};

}  // namespace rr
