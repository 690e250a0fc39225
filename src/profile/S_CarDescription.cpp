/*
 * Reads one car's name and its ratings from JSON, where a rating that is left out counts as 0.
 */
#include "profile/S_CarDescription.hpp"

namespace rr {

S_CarDescription S_CarDescription::FromJson(JsonReader& reader) {
    // A new field must be added to this list as well as read below.
    reader.AllowOnly({"CarName", "Speed", "Acceleration", "Handling", "Grip", "Brake"});
    S_CarDescription d;
    d.CarName = reader.String("CarName");
    // Ratings are bar fill amounts.
    d.Speed = reader.Float("Speed", 0.0f, 0.0f, 1.0f);
    d.Acceleration = reader.Float("Acceleration", 0.0f, 0.0f, 1.0f);
    d.Handling = reader.Float("Handling", 0.0f, 0.0f, 1.0f);
    d.Grip = reader.Float("Grip", 0.0f, 0.0f, 1.0f);
    d.Brake = reader.Float("Brake", 0.0f, 0.0f, 1.0f);
    return d;
}

}  // namespace rr
