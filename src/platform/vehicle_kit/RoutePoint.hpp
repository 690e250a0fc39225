#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace rr {

class JsonReader;

// One waypoint of a route that a level file carries for the autopilot: where to drive
// through, how fast to be going there (km/h), and whether to use the boost on the way.
struct RoutePoint {
    glm::vec3 position{0.0f};
    float speed = 60.0f;
    bool boost = false;

    // {"position": [x, y, z], "speed": 80, "boost"?: true}
    static RoutePoint FromJson(JsonReader& r);
    // An array of waypoints; a route needs at least one.
    static std::vector<RoutePoint> ListFromJson(JsonReader& r, const std::string& key);
};

}  // namespace rr
