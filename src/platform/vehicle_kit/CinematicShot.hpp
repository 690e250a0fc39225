#pragma once

#include <glm/vec3.hpp>
#include <string>

namespace rr {

class JsonReader;

// One shot of the cinematic camera, played while its animator is in the state of that
// name: the camera glides from `from` to `to` (in the car's frame: +X right, +Y up,
// forward -Z) over the state, looking at `lookAt`.
struct CinematicShot {
    std::string state;
    glm::vec3 from{4.0f, 1.5f, -6.0f};
    glm::vec3 to{-4.0f, 1.5f, -6.0f};
    glm::vec3 lookAt{0.0f, 0.8f, 0.0f};
    float fieldOfView = 50.0f;

    // {"state", "from", "to", "lookAt"?, "fieldOfView"?}
    static CinematicShot FromJson(JsonReader& r);
};

}  // namespace rr
