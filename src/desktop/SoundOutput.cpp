#include "desktop/SoundOutput.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.hpp"
#include "platform/sound/AudioClip.hpp"
#include "platform/sound/AudioListener.hpp"
#include "platform/sound/AudioSource.hpp"

namespace rr {
namespace {

// A sound the game has moved further than this from where the mixer plays it is jumped to.
constexpr double kResyncSeconds = 0.12;
constexpr int kBufferFrames = 1024;

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(SoundOutput::kRate, AUDIO_F32SYS, 2, kBufferFrames) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

float Sample(const AudioClip& clip, double time, bool loop) {
    const auto& samples = clip.Samples();
    if (samples.empty()) return 0.0f;
    double at = time * clip.SampleRate();
    const double count = double(samples.size());
    if (loop) at = std::fmod(at, count);
    if (at < 0.0 || at >= count) return 0.0f;
    const size_t i = size_t(at);
    const size_t j = i + 1 < samples.size() ? i + 1 : (loop ? 0 : i);
    const float f = float(at - double(i));
    return samples[i] + (samples[j] - samples[i]) * f;
}

}  // namespace

SoundOutput::~SoundOutput() { Close(); }

bool SoundOutput::Open(std::string& note) {
    if (open_) return true;
    if (!OpenDevice()) {
        const std::string why = Mix_GetError();
        // No sound card here: SDL's dummy driver still runs the mixer, so sound timing is real.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!OpenDevice()) {
            note = "no sound device (" + why + "); the game runs silent";
            return false;
        }
        note = "no sound device (" + why + "); sound goes to SDL's dummy driver, so nothing is heard";
    }
    Mix_HookMusic(&SoundOutput::Callback, this);
    open_ = true;
    return true;
}

void SoundOutput::Close() {
    if (!open_) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SoundOutput::Sync() {
    if (!open_) return;
    std::vector<Voice> voices;
    if (!AudioListener::Paused()) {
        for (const AudioSource* source : AudioSource::LiveSources()) {
            if (!source->IsActiveAndEnabled() || source->IsPaused()) continue;
            const float volume = source->MixVolume();
            if (source->IsPlaying() && source->clip && source->PlaybackTime() < source->clip->Length() + 1e-3f) {
                // A stopped-and-replayed source is told apart by where it is: IsPlaying with
                // time 0 again after a later place is a new start (the resync jumps there).
                voices.push_back({source, 0, source->clip, source->PlaybackTime(), volume,
                                  std::max(0.05f, source->pitch), source->loop});
            }
            for (const AudioSource::OneShot& shot : source->OneShots())
                if (shot.clip)
                    voices.push_back({source, shot.startFrame + 1, shot.clip, shot.time, volume * shot.volumeScale,
                                      std::max(0.05f, source->pitch), false});
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = std::move(voices);
    fresh_ = true;
}

void SoundOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SoundOutput*>(self)->Fill(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

void SoundOutput::Fill(float* out, int frames) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (fresh_) {
            std::vector<Voice> next;
            next.reserve(wanted_.size());
            for (Voice& want : wanted_) {
                auto same = std::find_if(playing_.begin(), playing_.end(), [&](const Voice& v) {
                    return v.key == want.key && v.serial == want.serial && v.clip == want.clip;
                });
                if (same != playing_.end() && std::abs(same->time - want.time) < kResyncSeconds + 0.05 * frames / kRate) {
                    same->volume = want.volume;
                    same->pitch = want.pitch;
                    same->loop = want.loop;
                    next.push_back(*same);
                } else {
                    next.push_back(want);
                }
            }
            playing_ = std::move(next);
            fresh_ = false;
        }
    }
    std::memset(out, 0, sizeof(float) * size_t(frames) * 2);
    Mix(playing_, out, frames, kRate);
}

void SoundOutput::Mix(std::vector<Voice>& voices, float* out, int frames, int rate) {
    const double step = 1.0 / double(rate);
    // A volume change glides over about 10 ms, so a new volume each frame makes no steps.
    const float glide = std::min(1.0f, 100.0f / float(rate));
    for (Voice& v : voices) {
        if (!v.clip) continue;
        if (v.applied < 0.0f) v.applied = v.volume;
        const double length = v.clip->Length();
        for (int i = 0; i < frames; ++i) {
            if (!v.loop && v.time >= length) break;
            v.applied += (v.volume - v.applied) * glide;
            const float s = Sample(*v.clip, v.time, v.loop) * v.applied;
            out[2 * i] += s;
            out[2 * i + 1] += s;
            v.time += step * v.pitch;
        }
        if (v.loop && length > 0.0) v.time = std::fmod(v.time, length);
    }
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [](const Voice& v) { return !v.clip || (!v.loop && v.time >= v.clip->Length()); }),
                 voices.end());
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace rr
