/*
 * Reads one shot from JSON, keeping the struct's defaults for an absent lookAt or fieldOfView.
 */
#include "platform/vehicle_kit/CinematicShot.hpp"

#include "platform/assets/JsonReader.hpp"

namespace rr {

CinematicShot CinematicShot::FromJson(JsonReader& r) {
    CinematicShot shot;
    shot.state = r.String("state");
    shot.from = r.Vec3("from");
    shot.to = r.Vec3("to");
    shot.lookAt = r.Vec3("lookAt", shot.lookAt);
    shot.fieldOfView = r.Float("fieldOfView", shot.fieldOfView);
    // Negating the in-range test makes NaN fail as well.
    if (!(shot.fieldOfView > 0.0f && shot.fieldOfView < 180.0f)) r.Field("fieldOfView").Fail("must be between 0 and 180 degrees");
    return shot;
}

}  // namespace rr
