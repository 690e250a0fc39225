#pragma once

#include <glm/vec4.hpp>

namespace rr {

class SceneObject;
struct CarTemplate;

// What the player sees of a car being assembled: the body lofted from the car file's shape
// (CarBodyMesh), or, for a file without one, the body and its extra boxes (the cabin) as
// solids in the car's colour; lamps at both ends; each wheel as a tyre with a spoked rim
// turned onto its axle; the origin of the in-air probes at the middle of the body, and the
// exhaust at the back.
class CarBodyModel {
public:
    static constexpr const char* kRaycastPositionName = "RaycastPosition";
    static constexpr const char* kModelName = "Model";
    static constexpr const char* kExhaustName = "Exhaust";
    // Under each wheel's Model: the rim, whose spokes show the wheel turning.
    static constexpr const char* kRimName = "Rim";
    static constexpr glm::vec4 kTailLampColor{1.0f, 0.12f, 0.08f, 1.0f};
    static constexpr glm::vec4 kHeadLampColor{1.0f, 0.95f, 0.75f, 1.0f};

    // After CarAssembly has built the car on `root` (it fills the kit's Body, Box<n> and
    // Wheels/<name> objects).
    static void Build(SceneObject& root, const CarTemplate& car);
    // `root` and everything under it.
    static void SetLayer(SceneObject& root, int layer);
    // The colour of the boxes after the body: the cabin is darker, like tinted glass.
    static glm::vec4 CabinColor(const CarTemplate& car);
};

}  // namespace rr
