/*
 * Sends each trigger the car enters to one handler, chosen by the volume's tag. Respawn zones and
 * hurdles share isRespawning: the first one entered sets it and starts Rearm, and until that
 * routine clears it both handlers return at once. HurdleHit outlasts this pause and is not cleared
 * here, so a hurdle met after the rearm makes its sound but neither reports a failure nor explodes
 * again. Checkpoints and the finish look at neither flag.
 */
#include "classic_run/PlayerCollider.hpp"

#include "audio/AudioClipsType.hpp"
#include "audio/MasterSoundManager.hpp"
#include "classic_run/GamePlayMasterControl.hpp"
#include "classic_run/LevelHandler.hpp"
#include "level_run/CarExplosion.hpp"
#include "level_run/TrackVolume.hpp"
#include "platform/core/SceneObject.hpp"

namespace rr {
namespace {

void PlaySFX(AudioClipsType clip) {
    if (MasterSoundManager* sound = MasterSoundManager::Instance) sound->PlaySFX(clip);
}

}  // namespace

void PlayerCollider::OnCreated() { Instance = this; }

void PlayerCollider::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void PlayerCollider::OnStart() { Obj().SetTag(kPlayerTag); }

void PlayerCollider::OnTriggerEntered(SceneObject& other) {
    if (other.CompareTag(TrackVolume::kCheckpointTag)) {
        EnterCheckpoint(other);
    } else if (other.CompareTag(TrackVolume::kRespawnerTag)) {
        EnterRespawner();
    } else if (other.CompareTag(TrackVolume::kFinishTag)) {
        if (GamePlayMasterControl* run = GamePlayMasterControl::instance) run->MissionComplete();
    } else if (other.CompareTag(TrackVolume::kHurdleTag)) {
        EnterHurdle();
    }
}

void PlayerCollider::EnterCheckpoint(SceneObject& checkpoint) {
    if (LevelHandler* handler = LevelHandler::Instance) handler->CurrentSpawnPoint = Weak<SceneObject>(&checkpoint);
    // Hidden once used, so driving back over it does not move the respawn point back.
    checkpoint.SetActive(false);
    PlaySFX(AudioClipsType::CheckPoint);
}

void PlayerCollider::EnterRespawner() {
    if (isRespawning) return;
    // Set before MissionFailed, so a trigger reported from within that call already finds the
    // guard up.
    isRespawning = true;
    if (GamePlayMasterControl* run = GamePlayMasterControl::instance) run->MissionFailed();
    StartRoutine(Rearm());
}

void PlayerCollider::EnterHurdle() {
    if (isRespawning) return;
    isRespawning = true;
    if (!HurdleHit) {
        if (GamePlayMasterControl* run = GamePlayMasterControl::instance) run->HurdleHitLevelFail();
        // The explosion goes off where the car is.
        if (SceneObject* explosion = CarExplosion::Instance ? CarExplosion::Instance->ExplosionParticle.Get() : nullptr) {
            explosion->SetPosition(Obj().Position());
            explosion->SetActive(true);
        }
        HurdleHit = true;
    }
    PlaySFX(AudioClipsType::Explosion);
    StartRoutine(Rearm());
}

Routine PlayerCollider::Rearm() {
    co_await Wait(kRearmSeconds);
    isRespawning = false;
}

}  // namespace rr
