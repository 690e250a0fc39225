#pragma once

#include "platform/core/Scene.hpp"

namespace rr {

class SceneDocument;

// What the catalogs add to the menu's garage and store (their panels come from the menu's
// document): the store's shelf, one button per car for sale from the menu's "CarBuyButton"
// template, and the showroom: floor, lit turntable, one still display model per catalog
// car, the two spark bursts and the orbiting garage camera.
class GarageSceneContent {
public:
    static void Build(Scene& scene, const SceneDocument& menu);
};

}  // namespace rr
