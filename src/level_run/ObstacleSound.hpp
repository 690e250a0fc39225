#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class AudioSource;

// An obstacle that sounds when the player's car hits it, without restarting a sound that
// is still playing.
class ObstacleSound : public Component {
public:
    // Its own object's audio source, taken and stopped when created.
    Weak<AudioSource> HitAudio;

protected:
    void OnCreated() override;
    void OnCollisionBegan(const Collision& collision) override;
};

}  // namespace rr
