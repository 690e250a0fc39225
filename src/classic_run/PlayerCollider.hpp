#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

namespace rr {

// On the player's car in a classic level: turns the trigger volumes it drives into into
// calls of the run controller, by the volume's tag. A checkpoint becomes the respawn point
// and disappears; a respawn zone fails at once; the finish completes the level; a hurdle
// explodes and fails 2.5 seconds later. After a respawn zone or hurdle the next second
// ignores both (the car may touch several volumes as it falls), and while a hurdle failure
// is being handled further hurdles only sound.
class PlayerCollider : public Component {
public:
    static inline thread_local PlayerCollider* Instance = nullptr;
    static constexpr const char* kPlayerTag = "Player";
    static constexpr float kRearmSeconds = 1.0f;

    bool isRespawning = false;
    // Set by a hurdle hit; cleared when the car is given back (second life or continue).
    bool HurdleHit = false;

    Routine Rearm();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override;
    void OnTriggerEntered(SceneObject& other) override;

private:
    void EnterCheckpoint(SceneObject& checkpoint);
    void EnterRespawner();
    void EnterHurdle();
};

}  // namespace rr
