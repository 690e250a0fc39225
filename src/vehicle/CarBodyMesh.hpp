#pragma once

#include <memory>

#include "platform/vehicle_kit/CarTemplate.hpp"

namespace rr {

struct Mesh;

// The meshes of a car made from its file, once per shape and shared by every car drawn
// with it (the garage's, the showroom's and the track's).
//
// The body is lofted through the file's side stations (bottom and top at each z) and plan
// half-widths: each section has tucked-under sills, straight sides up to the belt line and,
// where the top rises above it, a cabin narrowing to the roof. Its faces are coloured by
// where they are: paint; glass on the cabin's sides and on its steep front and back
// (windscreen, rear window); dark trim under the car and on the bumpers at both ends; racing
// stripes over the top when the file asks for them. Round each wheel the body's underside
// is cut away in an arch, and a dark floor between the wheels closes the gaps the arches
// leave, so that the wheels show from the side and from behind.
//
// A wheel is a tyre (rounded tread, sidewalls) and a rim (a barrel, five spokes and a hub
// on a dark dish), turned about its axle (Y), the rim's face on the `outside` (+1: +Y,
// -1: -Y, so that a wheel on either side of the car shows its rim).
class CarBodyMesh {
public:
    // The body in the car's frame, moved so that `origin` (the body object's place) is 0.
    static std::shared_ptr<const Mesh> Body(const CarTemplate& car, glm::vec3 origin);
    static std::shared_ptr<const Mesh> Tyre(float radius, float width, int outside);
    static std::shared_ptr<const Mesh> Rim(float radius, float width, int outside);

    // The lofted section at a distance along the car, after the arches: (bottom, top, half-width).
    static glm::vec3 SectionAt(const CarTemplate& car, float z);
};

}  // namespace rr
