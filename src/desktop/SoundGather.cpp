#include "desktop/SoundGather.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/Clock.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/sound/AudioClip.hpp"
#include "platform/sound/AudioListener.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/ui/RectTransform.hpp"

namespace rr {
namespace {

// Faster than this between two frames is a jump (a respawn), not motion.
constexpr float kFastestMetresPerSecond = 150.0f;

// A clip still synthesised in the background stays out of the mix until it is ready: the
// audio thread reads samples and must never wait for them. One whose samples were let go
// while nobody heard it is made again in the background the same way. (A render to a file
// has no background: its mixer makes what it needs where it needs it.)
bool Audible(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return false;
    if (clip->Ready() || !AudioClip::PrepareOnPlay()) return !clip->Pending();
    clip->Prepare();
    return false;
}

bool InSpace(const AudioSource& source) {
    if (source.category == SoundCategory::Music || source.category == SoundCategory::Ui) return false;
    const SceneObject& o = source.Obj();
    const Scene* scene = o.GetScene();
    if (!scene || scene->BuildIndex() == Scene::kSurvivorsIndex) return false;
    return !o.GetComponentInParent<Camera>() && !o.GetComponentInParent<RectTransform>();
}

}  // namespace

glm::vec3 SoundGather::Velocity(const void* key, glm::vec3 position, float dt) {
    auto last = lastPositions_.find(key);
    glm::vec3 velocity{0.0f};
    if (last != lastPositions_.end() && dt > 0.0f) {
        velocity = (position - last->second) / dt;
        if (glm::length(velocity) > kFastestMetresPerSecond) velocity = glm::vec3(0.0f);
    }
    lastPositions_[key] = position;
    // Physics steps and frames do not line up: the speed is smoothed over a few frames.
    glm::vec3& smooth = velocities_[key];
    smooth += (velocity - smooth) * 0.5f;
    return smooth;
}

void SoundGather::ForgetReplacedSongs() {
    std::map<const void*, std::weak_ptr<const AudioClip>> now;
    for (const AudioSource* source : AudioSource::LiveSources()) {
        if (source->category != SoundCategory::Music || !source->clip) continue;
        now[source] = source->clip;
        auto before = songs_.find(source);
        if (before == songs_.end()) continue;
        const auto old = before->second.lock();
        if (old && old != source->clip) old->Forget();
    }
    songs_ = std::move(now);
}

MixScene SoundGather::Gather(MixSnapshot snapshot, bool classic) {
    ForgetReplacedSongs();
    MixScene scene;
    scene.snapshot = snapshot;
    scene.classic = classic;
    scene.paused = AudioListener::Paused();
    const float dt = Time::DeltaTime();
    std::map<const void*, glm::vec3> seen;
    if (const Camera* camera = Camera::Main()) {
        const SceneObject& eye = camera->Obj();
        scene.listener.position = eye.Position();
        scene.listener.forward = eye.Forward();
        scene.listener.up = eye.Up();
        scene.listener.velocity = Velocity(camera, scene.listener.position, dt);
        seen[camera] = scene.listener.position;
    }
    for (const AudioSource* source : AudioSource::LiveSources()) {
        if (!source->IsActiveAndEnabled() || source->IsPaused()) continue;
        VoiceRequest base;
        base.key = source;
        base.volume = source->MixVolume();
        base.pitch = std::max(0.05f, source->pitch);
        base.bus = source->category;
        base.positional = InSpace(*source);
        if (base.positional) {
            base.position = source->Obj().Position();
            base.velocity = Velocity(source, base.position, dt);
            seen[source] = base.position;
        }
        if (source->IsPlaying() && Audible(source->clip) && source->PlaybackTime() < source->clip->Length() + 1e-3f) {
            VoiceRequest v = base;
            v.clip = source->clip;
            v.time = source->PlaybackTime();
            v.loop = source->loop;
            scene.voices.push_back(std::move(v));
        }
        for (const AudioSource::OneShot& shot : source->OneShots()) {
            if (!Audible(shot.clip)) continue;
            VoiceRequest v = base;
            v.serial = shot.startFrame + 1;
            v.clip = shot.clip;
            v.time = shot.time;
            v.volume *= shot.volumeScale;
            scene.voices.push_back(std::move(v));
        }
    }
    // Sources gone or no longer placed are forgotten.
    std::erase_if(lastPositions_, [&](const auto& entry) { return !seen.count(entry.first); });
    std::erase_if(velocities_, [&](const auto& entry) { return !seen.count(entry.first); });
    return scene;
}

}  // namespace rr
