/*
 * Reads a route's waypoints from JSON, the list reader running the single-point reader on each
 * element and reporting bad values against their field.
 */
#include "platform/vehicle_kit/RoutePoint.hpp"

#include "platform/assets/JsonReader.hpp"

namespace rr {

RoutePoint RoutePoint::FromJson(JsonReader& r) {
    r.AllowOnly({"position", "speed", "boost"});
    RoutePoint p;
    p.position = r.Vec3("position");
    p.speed = r.Float("speed");
    // NaN fails every comparison, so this form rejects it along with 0 and negatives; speed <= 0
    // would let it through.
    if (!(p.speed > 0.0f)) r.Field("speed").Fail("must be above 0 km/h");
    p.boost = r.Bool("boost", false);
    return p;
}

std::vector<RoutePoint> RoutePoint::ListFromJson(JsonReader& r, const std::string& key) {
    std::vector<RoutePoint> route = r.Array(key, RoutePoint::FromJson);
    if (route.empty()) r.Field(key).Fail("a route needs at least one waypoint");
    return route;
}

}  // namespace rr
