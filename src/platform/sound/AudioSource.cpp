/*
 * Keeps the playing state and position of each source and moves them on once per frame; no audio
 * is produced here. Play and PlayOneShot record the frame they started in, and OnFrame advances
 * the clip and the one-shots by real time until Advance reports their end. The live sources and
 * the names of started effects are shared through the current engine state, from creation until
 * OnDestroyed or the destructor.
 */
#include "platform/sound/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/sound/AudioListener.hpp"

namespace rr {
namespace {

struct Sources {
    std::vector<AudioSource*> live;
    std::vector<std::string> startedEffects;
};

Sources& sources() { return EngineState::Current().Get<Sources>(); }
std::vector<AudioSource*>& registry() { return sources().live; }
std::vector<std::string>& startedEffects() { return sources().startedEffects; }

// Nobody may take the names for hours (a game played without a script): the newest are kept.
void NoteStarted(const std::string& name) {
    std::vector<std::string>& names = startedEffects();
    // At 1000 names the oldest 500 go, so 501 remain after the push.
    if (names.size() >= AudioSource::kStartedLimit) names.erase(names.begin(), names.begin() + names.size() / 2);
    names.push_back(name);
}

}  // namespace

AudioSource::~AudioSource() { Unregister(); }

// NaN is caught first because std::clamp would return it unchanged and it would spread into the
// mix.
void AudioSource::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetLayerGain(float gain) { layerGain_ = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f); }

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    if (AudioClip::PrepareOnPlay()) clip->Prepare();
    playing_ = true;
    paused_ = false;
    time_ = 0.0;
    // A sound started during a frame begins to advance with the next one.
    startFrame_ = Time::Frame();
    if (category != SoundCategory::Music) NoteStarted(clip->Name());
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    if (AudioClip::PrepareOnPlay()) oneShot->Prepare();
    // The name is noted before the next line moves the clip pointer away.
    NoteStarted(oneShot->Name());
    oneShots_.push_back(OneShot{std::move(oneShot), std::max(0.0f, volumeScale), 0.0, Time::Frame()});
}

void AudioSource::Pause() {
    // A silent source does not become paused, so a later Play or one-shot is not held back by an
    // old Pause.
    if (IsPlaying()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::SetPlaybackTime(float seconds) {
    const double length = clip ? clip->Length() : 0.0;
    // Without a clip the length is 0, so the position is forced to 0.
    time_ = std::clamp(double(seconds), 0.0, length);
}

float AudioSource::MixVolume() const { return mute ? 0.0f : volume_ * layerGain_ * AudioListener::Volume(); }

std::vector<std::string> AudioSource::TakeStartedEffects() {
    std::vector<std::string> taken;
    // The swap leaves the shared list empty, so the next take holds only names noted after this
    // one.
    taken.swap(startedEffects());
    return taken;
}

const std::vector<AudioSource*>& AudioSource::LiveSources() { return registry(); }

AudioSource* AudioSource::MusicSource() {
    AudioSource* first = nullptr;
    for (AudioSource* s : registry()) {
        if (s->category != SoundCategory::Music) continue;
        if (s->IsPlaying()) return s;
        if (!first) first = s;
    }
    return first;
}

void AudioSource::OnCreated() { registry().push_back(this); }

void AudioSource::OnStart() {
    if (playOnAwake) Play();
}

void AudioSource::OnEnabled() {
    if (Started() && playOnAwake) Play();  // the first time is OnStart, once set up
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::OnFrame() {
    // Most sources are silent most frames: nothing to advance.
    if (paused_ || (!playing_ && oneShots_.empty()) || AudioListener::Paused()) return;
    // A negative pitch counts as 0 and holds the position. At pitch 2 a frame of 0.02 s moves the
    // clip on 0.04 s.
    const double dt = double(Time::UnscaledDeltaTime()) * std::max(0.0f, pitch);
    const std::uint64_t frame = Time::Frame();
    // A clip still rendering in the background keeps its position. One-shots below have no such
    // check and run on meanwhile.
    if (playing_ && frame != startFrame_ && !(clip && clip->Pending())) {
        if (!clip || !Advance(time_, dt, *clip, loop)) {
            playing_ = false;
            time_ = 0.0;
        }
    }
    // The predicate does the advancing as well as the test, so each one-shot moves once here and
    // is dropped when it ends.
    std::erase_if(oneShots_, [&](OneShot& shot) {
        return shot.startFrame != frame && !Advance(shot.time, dt, *shot.clip, false);
    });
}

void AudioSource::OnDestroyed() { Unregister(); }

// Runs from both OnDestroyed and the destructor; the second call finds nothing to erase.
void AudioSource::Unregister() { std::erase(registry(), this); }

bool AudioSource::Advance(double& time, double dt, const AudioClip& clip, bool loop) {
    const double length = clip.Length();
    time += dt;
    if (time < length) return true;
    if (!loop || length <= 0.0) return false;
    // Keeps the overshoot so a loop stays in time: 1.9 s plus 0.3 s in a 2 s clip gives 0.2 s. The
    // length check above keeps fmod from dividing by zero.
    time = std::fmod(time, length);
    return true;
}

}  // namespace rr
