#pragma once

#include "platform/core/Scene.hpp"

namespace rr {

class SceneDocument;

// What the classic car catalog adds to the classic home's garage (its panel, showroom stage,
// lights, sparks and orbit camera come from the home's document, ui/classic_garage.json and
// ui/classic_showroom.json): one still display model per classic car in "GarageShowroom/Cars".
class ClassicGarageSceneContent {
public:
    static void Build(Scene& scene, const SceneDocument& home);
};

}  // namespace rr
