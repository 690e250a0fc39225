#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"

namespace rr {

class CarController;

// Rides on a driven car and notes what a watcher of the run wants to know, one physics step
// at a time: every flight (no wheel on the ground) from take-off to landing, and every tagged
// trigger volume the car drives into. Used by the level checker and the headless demo.
class RunObserver : public Component {
public:
    struct Flight {
        double start = 0.0;    // s of driving at take-off
        double seconds = 0.0;  // in the air
        glm::vec3 from{0.0f};  // take-off and landing places
        glm::vec3 to{0.0f};
        std::vector<glm::vec3> path;  // where the car was at every step of it
    };
    struct Entry {
        std::string tag;
        std::string name;  // of the volume's object
        double time = 0.0;
        glm::vec3 position{0.0f};
    };

    explicit RunObserver(const CarController& car) : car_(car) {}

    std::vector<Flight> flights;  // finished flights, in order
    std::vector<Entry> entries;
    int steps = 0;

    double Seconds() const;
    // The longest finished flight, s.
    double LongestFlight() const;

protected:
    void OnPhysicsStep() override;
    void OnTriggerEntered(SceneObject& other) override;

private:
    const CarController& car_;
    Flight flying_;
    int airSteps_ = 0;
};

}  // namespace rr
