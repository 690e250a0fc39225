#include "level_run/ObstacleSound.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/sound/AudioSource.hpp"

namespace rr {

void ObstacleSound::OnCreated() {
    HitAudio = GetComponent<AudioSource>();
    if (AudioSource* audio = HitAudio.Get()) {
        // A source set to play on awake would still sound once as the level starts.
        audio->playOnAwake = false;
        audio->Stop();
    }
}

void ObstacleSound::OnCollisionBegan(const Collision& collision) {
    AudioSource* audio = HitAudio.Get();
    if (!audio || !collision.other || !collision.other->CompareTag("Player")) return;
    if (!audio->IsPlaying()) audio->Play();
}

}  // namespace rr
