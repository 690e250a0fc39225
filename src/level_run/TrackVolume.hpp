#pragma once

#include <string_view>

#include "platform/core/Component.hpp"

namespace rr {

// What a level's trigger volume does when the player's car drives in, by the volume
// object's tag: "Hurdle" and "Respawner" wreck the car (its DestroyCar sequence), "Finish"
// finishes the level (Gameplay::MissionComplete), at most once per run. Only the player's
// car counts, and only while the run is being driven: not from a wreck until the car is back
// at its spawn point, and not once the run has ended.
class TrackVolume : public Component {
public:
    static constexpr std::string_view kHurdleTag = "Hurdle";
    static constexpr std::string_view kRespawnerTag = "Respawner";
    static constexpr std::string_view kFinishTag = "Finish";
    // The classic levels' checkpoints: each one passed becomes the place of the next respawn.
    static constexpr std::string_view kCheckpointTag = "checkpoint";

protected:
    void OnTriggerEntered(SceneObject& other) override;
};

}  // namespace rr
