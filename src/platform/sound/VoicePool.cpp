#include "platform/sound/VoicePool.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/sound/AudioClip.hpp"

namespace rr {
namespace {

// Music and the car's own sounds carry the game; the menus' clicks answer the player.
float BusWeight(SoundCategory bus) {
    switch (bus) {
    case SoundCategory::Music: return 4.0f;
    case SoundCategory::Ui: return 3.0f;
    case SoundCategory::Car: return 2.0f;
    case SoundCategory::Effect: return 1.5f;
    }
    return 1.0f;
}

// A voice starting this near its clip's start begins with the clip's own attack.
constexpr double kStartSlack = 0.02;

}  // namespace

double VoicePool::Distance(double from, double to, double length, bool loop) {
    double d = to - from;
    if (loop && length > 0.0) {
        d = std::fmod(d, length);
        if (d > length / 2) d -= length;
        if (d < -length / 2) d += length;
    }
    return d;
}

float VoicePool::Priority(const VoiceRequest& request, const ListenerPose& listener) {
    float heard = request.volume;
    if (request.positional) {
        const float distance = glm::length(request.position - listener.position);
        heard *= 1.0f / (1.0f + std::max(0.0f, distance - 5.0f) / 5.0f);
    }
    return BusWeight(request.bus) * (0.05f + heard);
}

VoicePool::Voice* VoicePool::Following(const VoiceRequest& request) {
    for (Voice& v : voices_)
        if (!v.ending && v.want.key == request.key && v.want.serial == request.serial && v.want.clip == request.clip)
            return &v;
    return nullptr;
}

void VoicePool::Start(const VoiceRequest& request) {
    Voice v;
    v.id = nextId_++;
    v.want = request;
    v.time = request.time;
    v.fade = request.time <= kStartSlack && !paused_ ? 1.0f : 0.0f;
    v.fadeTarget = paused_ ? 0.0f : 1.0f;
    voices_.push_back(std::move(v));
}

void VoicePool::Update(const std::vector<VoiceRequest>& requests, bool paused) {
    paused_ = paused;
    // The requests that get a voice: all when they fit, else the most important.
    std::vector<const VoiceRequest*> chosen;
    for (const VoiceRequest& r : requests)
        if (r.clip && r.clip->SampleCount() > 0) chosen.push_back(&r);
    if (chosen.size() > size_t(kMaxVoices)) {
        std::stable_sort(chosen.begin(), chosen.end(), [&](const VoiceRequest* a, const VoiceRequest* b) {
            return Priority(*a, listener_) > Priority(*b, listener_);
        });
        chosen.resize(size_t(kMaxVoices));
    }
    std::vector<std::uint64_t> kept;
    for (const VoiceRequest* r : chosen) {
        Voice* v = Following(*r);
        if (v && std::abs(Distance(v->time, r->time, r->clip->Length(), r->loop)) < kResyncSeconds) {
            v->want = *r;
            kept.push_back(v->id);
            continue;
        }
        // Moved elsewhere in its clip (or started again): the old voice fades as the new one begins.
        if (v) v->ending = true;
        Start(*r);
        kept.push_back(voices_.back().id);
    }
    for (Voice& v : voices_) {
        if (std::find(kept.begin(), kept.end(), v.id) == kept.end()) v.ending = true;
        v.fadeTarget = v.ending || paused_ ? 0.0f : 1.0f;
    }
}

void VoicePool::Advance(int frames, int rate) {
    const float step = float(frames) / float(rate * kFadeSeconds);
    const double seconds = double(frames) / rate;
    for (Voice& v : voices_) {
        const bool holding = paused_ && v.fade <= 0.0f && !v.ending;
        v.fade = v.fadeTarget > v.fade ? std::min(v.fadeTarget, v.fade + step) : std::max(v.fadeTarget, v.fade - step);
        if (holding) continue;
        const double length = v.want.clip->Length();
        v.time += seconds * std::max(0.0f, v.want.pitch);
        if (v.want.loop && length > 0.0) {
            v.time = std::fmod(v.time, length);
        } else if (v.time >= length) {
            v.playedOut = true;
        }
    }
    auto leaving = [](const Voice& v) { return v.playedOut || (v.ending && v.fade <= 0.0f); };
    for (const Voice& v : voices_)
        if (leaving(v)) gone_.push_back(v);
    std::erase_if(voices_, leaving);
}

std::vector<VoicePool::Voice> VoicePool::TakeGone() {
    std::vector<Voice> taken;
    taken.swap(gone_);
    return taken;
}

}  // namespace rr
