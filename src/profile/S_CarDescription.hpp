#pragma once

#include <string>

#include "platform/assets/JsonReader.hpp"

namespace rr {

// One car as the garage describes it: its name and its ratings, each 0..1 (the garage
// shows Speed, Handling, Brake and Grip as bars; Acceleration is kept but not shown).
//
//   {"CarName": "Rocket", "Speed": 0.8, "Acceleration": 0.7, "Handling": 0.6,
//    "Grip": 0.5, "Brake": 0.6}
struct S_CarDescription {
    static constexpr const char* kAssetType = "S_CarDescription";

    float Speed = 0.0f;
    float Acceleration = 0.0f;
    float Handling = 0.0f;
    float Grip = 0.0f;
    float Brake = 0.0f;
    std::string CarName;

    static S_CarDescription FromJson(JsonReader& reader);
};

}  // namespace rr
