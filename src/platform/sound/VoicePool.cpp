#include "platform/sound/VoicePool.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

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

bool IsMusic(const VoicePool::Voice& v) { return v.want.bus == SoundCategory::Music; }

}  // namespace

float VoicePool::Voice::Level() const {
    if (!IsMusic(*this)) return fade;
    return float(std::sin(double(std::clamp(fade, 0.0f, 1.0f)) * std::numbers::pi / 2.0));
}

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

bool VoicePool::MusicFadingOut() const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [](const Voice& v) { return IsMusic(v) && v.ending && v.gentle && v.fade > 0.0f; });
}

void VoicePool::Start(const VoiceRequest& request, bool jump) {
    Voice v;
    v.id = nextId_++;
    v.want = request;
    v.time = request.time;
    const bool atStart = request.time <= kStartSlack;
    const bool crossing = IsMusic(v) && MusicFadingOut();
    v.fade = atStart && !crossing && !paused_ ? 1.0f : 0.0f;
    v.fadeTarget = paused_ ? 0.0f : 1.0f;
    v.gentle = IsMusic(v) && v.fade < 1.0f && !jump;
    voices_.push_back(std::move(v));
}

void VoicePool::End(Voice& voice, bool jump) {
    if (!voice.ending && IsMusic(voice) && !paused_ && !jump) voice.gentle = true;
    voice.ending = true;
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
    std::vector<std::pair<const VoiceRequest*, bool>> starting;  // and whether it is a jump
    for (const VoiceRequest* r : chosen) {
        Voice* v = Following(*r);
        if (v && std::abs(Distance(v->time, r->time, r->clip->Length(), r->loop)) < kResyncSeconds) {
            v->want = *r;
            kept.push_back(v->id);
            continue;
        }
        // Moved elsewhere in its clip (or started again): the old voice fades as the new one
        // begins, quickly even for music (a jump is no change of track).
        if (v) End(*v, true);
        starting.emplace_back(r, v != nullptr);
    }
    // The voices given up end first, so a new track knows it comes in over an old one.
    for (Voice& v : voices_)
        if (std::find(kept.begin(), kept.end(), v.id) == kept.end()) End(v, false);
    for (const auto& [request, jump] : starting) Start(*request, jump);
    for (Voice& v : voices_) v.fadeTarget = v.ending || paused_ ? 0.0f : 1.0f;
}

void VoicePool::Advance(int frames, int rate) {
    const float quick = float(frames) / float(rate * kFadeSeconds);
    const float slow = float(frames) / float(rate * kCrossfadeSeconds);
    const double seconds = double(frames) / rate;
    for (Voice& v : voices_) {
        const bool holding = paused_ && v.fade <= 0.0f && !v.ending;
        const float step = v.gentle && !paused_ ? slow : quick;
        v.fade = v.fadeTarget > v.fade ? std::min(v.fadeTarget, v.fade + step) : std::max(v.fadeTarget, v.fade - step);
        if (!v.ending && v.fade >= 1.0f) v.gentle = false;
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
