#include "vehicle/BonnetView.hpp"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <vector>

#include "vehicle/CarBodyMesh.hpp"

namespace rr {
namespace {

// Fine enough that a bonnet's rounded nose is followed within a few millimetres.
constexpr float kStep = 0.02f;
// A top this far over the belt line is glass, not a bulge in the bonnet.
constexpr float kAboveBelt = 0.005f;

// What is drawn of a car without a lofted shape: the body and its extra boxes.
std::vector<CarTemplate::Box> Boxes(const CarTemplate& car) {
    std::vector<CarTemplate::Box> boxes{car.body};
    boxes.insert(boxes.end(), car.extraBoxes.begin(), car.extraBoxes.end());
    return boxes;
}

float Top(const CarTemplate::Box& box) { return box.center.y + 0.5f * box.size.y; }

float BeltLine(const CarTemplate& car) { return car.shape.Lofted() ? car.shape.beltLine : Top(car.body); }

}  // namespace

float BonnetView::Front(const CarTemplate& car) {
    if (car.shape.Lofted()) return car.shape.profile.front().x;
    float front = car.body.center.z - 0.5f * car.body.size.z;
    for (const CarTemplate::Box& box : car.extraBoxes) front = std::min(front, box.center.z - 0.5f * box.size.z);
    return front;
}

float BonnetView::Back(const CarTemplate& car) {
    if (car.shape.Lofted()) return car.shape.profile.back().x;
    float back = car.body.center.z + 0.5f * car.body.size.z;
    for (const CarTemplate::Box& box : car.extraBoxes) back = std::max(back, box.center.z + 0.5f * box.size.z);
    return back;
}

float BonnetView::TopAt(const CarTemplate& car, float z) {
    if (z < Front(car) || z > Back(car)) return 0.0f;
    if (car.shape.Lofted()) return CarBodyMesh::SectionAt(car, z).y;
    float top = 0.0f;
    for (const CarTemplate::Box& box : Boxes(car)) {
        const bool onCentreLine = std::abs(box.center.x) <= 0.5f * box.size.x;
        if (onCentreLine && std::abs(z - box.center.z) <= 0.5f * box.size.z) top = std::max(top, Top(box));
    }
    return top;
}

float BonnetView::WindscreenFoot(const CarTemplate& car) {
    const float seat = std::clamp(car.driverSeat.z, Front(car), Back(car));
    const float belt = BeltLine(car);
    if (belt <= 0.0f) return seat;
    for (float z = Front(car); z < seat; z += kStep)
        if (TopAt(car, z) > belt + kAboveBelt) return z;
    return seat;
}

glm::vec3 BonnetView::Eye(const CarTemplate& car) {
    const float front = Front(car);
    const float z = std::max(WindscreenFoot(car) - kAhead, front);
    const float slope = std::tan(glm::radians(kEdgeDip));
    // The line kEdgeDip down from the eye passes over every part of the bonnet ahead of it.
    float y = TopAt(car, z) + kClearance;
    for (float ahead = z; ahead >= front; ahead -= kStep) y = std::max(y, TopAt(car, ahead) + slope * (z - ahead));
    y = std::max(y, TopAt(car, front) + slope * (z - front));
    return {0.0f, y, z};
}

}  // namespace rr
