#pragma once

#include "platform/core/Scene.hpp"

namespace rr {

class SceneDocument;

// What the car catalog adds to the menu's garage and store (their panels, the showroom's
// stage, lights, sparks and orbit camera come from the menu's document): the store's shelf,
// one button per car for sale from the menu's "CarBuyButton" template, and one still
// display model per catalog car in the showroom's "Cars".
class GarageSceneContent {
public:
    static void Build(Scene& scene, const SceneDocument& menu);
};

}  // namespace rr
