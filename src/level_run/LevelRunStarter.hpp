#pragma once

#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

namespace rr {

class Level;
class StuntCar;
struct CarTemplate;

// Brings a level run in. The gameplay scene and the level's scene come in together, in
// either order and maybe frames apart: once both are there it spawns the selected car at
// the level's spawn point as the player's car, hands it to the run controller, the level
// and the cameras, puts the fireworks at the finish, and starts the level when the loading screen has gone, so the player
// sees the whole countdown.
class LevelRunStarter : public Component {
public:
    Routine StartRun();
    // The selected car (S_AllCars), built as the game's car at the level's spawn point,
    // held still and out of the player's hands until the level starts. nullptr (with an
    // error line) when the level has no spawn point.
    static StuntCar* SpawnPlayerCar(const Level& level, std::shared_ptr<const CarTemplate> car);

protected:
    void OnStart() override;

private:
    static void GiveCarToCameras(StuntCar& car);
    // The finish's fireworks go off where the car finishes.
    static void PlaceFireworksAtFinish(const Level& level);
};

}  // namespace rr
