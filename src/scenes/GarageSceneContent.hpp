#pragma once

namespace rr {

class Scene;
class SceneObject;

// The menu's garage and store: under the menu canvas the "GaragePanel" panel and the store
// panel (both hidden until the menu opens them), and in the world the showroom: a lit
// turntable with one still display model per catalog car, the spark bursts and the orbit
// camera around the car on show.
class GarageSceneContent {
public:
    static void Build(Scene& scene, SceneObject& canvas);
};

}  // namespace rr
