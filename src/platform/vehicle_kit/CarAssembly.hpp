#pragma once

#include <functional>
#include <memory>

#include "platform/core/SceneObject.hpp"
#include "platform/core/Template.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"

namespace rr {

class CarController;
class SceneObject;

// Builds a car from its template onto a scene object:
//   <root>            RigidBody, the controller
//     Body            chassis collider (and "Box1", "Box2"... for extra boxes)
//     Wheels/<name>   a CarWheel per wheel (its model)
//     BrakeLights     Left and Right, a BrakeLight each, at the back of the body
//     AllAudioSources the audio holder: EngineIdle, EngineLow, EngineLowOff, EngineHigh,
//                     EngineHighOff, Brake, Boost, BoostLoop, BoostTail, GearShift,
//                     EngineStart, Impacts, Skid<wheel name>
// The engine loops are made from the template's engine sound at its three bands (unless the
// template gives recipes of its own); each wheel's skid is the skid recipe with its own
// seed. The car's sources are on the Car bus, the impacts on the Effect bus.
// The controller is a CarController unless `make` adds a game's car class instead. A
// template that cannot drive (made in code without wheels) is replaced by the stock car.
class CarAssembly {
public:
    using ControllerMaker = std::function<CarController&(SceneObject& root, std::shared_ptr<const CarTemplate>)>;

    static CarController& Build(SceneObject& root, std::shared_ptr<const CarTemplate> car,
                                const ControllerMaker& make = {});
    // A template for World::Instantiate.
    static Template MakeTemplate(std::shared_ptr<const CarTemplate> car, ControllerMaker make = {});

    template <class Car>
    static ControllerMaker Maker() {
        return [](SceneObject& root, std::shared_ptr<const CarTemplate> car) -> CarController& {
            return root.AddComponent<Car>(std::move(car));
        };
    }
};

}  // namespace rr
