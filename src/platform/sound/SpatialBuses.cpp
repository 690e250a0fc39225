#include "platform/sound/SpatialBuses.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/sound/AudioClip.hpp"

namespace rr {
namespace {

struct LoopbackCalls {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT supports = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

const LoopbackCalls& Loopback() {
    static const LoopbackCalls calls = [] {
        LoopbackCalls c;
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return c;
        c.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        c.supports = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        c.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        return c;
    }();
    return calls;
}

bool Positional(int bus) { return bus == int(SoundCategory::Car) || bus == int(SoundCategory::Effect); }

// The best resampler this OpenAL Soft has for pitched engines: band-limited if it can.
int BestResampler() {
    if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return -1;
    auto name = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
    if (!name) return -1;
    const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
    int best = -1, bestRank = -1;
    const char* ranked[] = {"linear", "cubic", "11th order sinc", "bsinc12", "bsinc24"};
    for (ALint i = 0; i < count; ++i) {
        const char* n = name(AL_RESAMPLER_NAME_SOFT, i);
        for (int r = 0; n && r < int(std::size(ranked)); ++r)
            if (std::strstr(n, ranked[r]) && r > bestRank) bestRank = r, best = int(i);
    }
    return best;
}


std::vector<std::int16_t> Pcm16(const ClipPcm& samples) {
    std::vector<std::int16_t> pcm(samples.Size());
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = std::int16_t(std::lround(samples.At(i) * 32767.0f));
    return pcm;
}

// A streamed clip is queued this many buffers of this many frames ahead (about 170 ms).
constexpr int kStreamBuffers = 4;
constexpr size_t kStreamFrames = 2048;

bool Streams(const AudioClip& clip) { return clip.Length() > SpatialBuses::kStreamSeconds; }

// Pausing holds a voice silent in its place: its source holds still too.
bool Holding(const VoicePool::Voice& v) { return !v.ending && v.fadeTarget <= 0.0f && v.fade <= 0.0f; }

}  // namespace

SpatialBuses::~SpatialBuses() {
    for (int b = 0; b < kBusCount; ++b) {
        Bus& bus = buses_[size_t(b)];
        if (!bus.context) continue;
        Select(b);
        for (const Source& s : playing_)
            if (s.bus == b) Release(s);
        for (const Source& s : draining_)
            if (s.bus == b) Release(s);
        for (auto& [key, buffer] : bus.buffers) alDeleteBuffers(1, &buffer.name);
    }
    alcMakeContextCurrent(nullptr);
    for (Bus& bus : buses_) {
        if (bus.context) alcDestroyContext(bus.context);
        if (bus.device) alcCloseDevice(bus.device);
    }
}

bool SpatialBuses::Open(int rate, bool hrtf, std::string& note) {
    const LoopbackCalls& calls = Loopback();
    if (!calls.open || !calls.render) {
        note = "OpenAL Soft offers no loopback rendering";
        return false;
    }
    for (int b = 0; b < kBusCount; ++b) {
        Bus& bus = buses_[size_t(b)];
        bus.device = calls.open(nullptr);
        if (!bus.device || (calls.supports && !calls.supports(bus.device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))) {
            note = "OpenAL Soft cannot render stereo floats at " + std::to_string(rate) + " Hz";
            return false;
        }
        const bool wantHrtf = hrtf && Positional(b);
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY, rate, ALC_HRTF_SOFT, wantHrtf ? ALC_TRUE : ALC_FALSE,
                                     ALC_MONO_SOURCES, 2 * VoicePool::kMaxVoices + 16, 0};
        bus.context = alcCreateContext(bus.device, attributes);
        if (!bus.context) {
            note = "OpenAL Soft could not make a mixing context";
            return false;
        }
        Select(b);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alDopplerFactor(1.0f);
        alSpeedOfSound(343.3f);
        if (wantHrtf) {
            ALCint status = ALC_FALSE;
            alcGetIntegerv(bus.device, ALC_HRTF_SOFT, 1, &status);
            hrtfOn_ = status == ALC_TRUE;
        }
        if (b == 0) resampler_ = BestResampler();
    }
    rate_ = rate;
    if (hrtf && !hrtfOn_) note = "OpenAL Soft has no head-related filters here; positional sound is panned";
    open_ = true;
    return true;
}

void SpatialBuses::Select(int bus) {
    if (selected_ == bus) return;
    alcMakeContextCurrent(buses_[size_t(bus)].context);
    selected_ = bus;
}

unsigned SpatialBuses::BufferFor(int b, const std::shared_ptr<const AudioClip>& clip) {
    Bus& bus = buses_[size_t(b)];
    auto found = bus.buffers.find(clip.get());
    if (found != bus.buffers.end() && found->second.clip.lock() != clip && found->second.users == 0) {
        alDeleteBuffers(1, &found->second.name);  // a freed clip's address, reused
        bus.buffers.erase(found);
        found = bus.buffers.end();
    }
    if (found == bus.buffers.end()) {
        Buffer buffer{clip, 0, 0};
        alGenBuffers(1, &buffer.name);
        // 16-bit in the buffer: half the memory of a two-minute song, 96 dB under full scale.
        const std::vector<std::int16_t> pcm = Pcm16(*clip->Pcm());
        alBufferData(buffer.name, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(std::int16_t)),
                     clip->SampleRate());
        found = bus.buffers.emplace(clip.get(), buffer).first;
    }
    ++found->second.users;
    return found->second.name;
}

bool SpatialBuses::StartStream(Source& source, const VoicePool::Voice& voice) {
    auto stream = std::make_shared<Stream>();
    stream->pcm = source.keep->Pcm();
    stream->loop = voice.want.loop;
    const size_t count = stream->pcm->Size();
    if (count == 0) return false;
    const auto at = size_t(std::max(0.0, std::floor(voice.time * source.keep->SampleRate())));
    stream->next = stream->loop ? at % count : std::min(at, count);
    stream->buffers.resize(kStreamBuffers);
    alGenBuffers(kStreamBuffers, stream->buffers.data());
    source.stream = stream;
    std::erase_if(heard_, [&](const Heard& h) { return h.clip.lock() == source.keep; });
    Refill(source);
    return true;
}

// Tops up a streaming source: each buffer it has played is filled with what comes next.
void SpatialBuses::Refill(const Source& source) {
    Stream& s = *source.stream;
    std::vector<unsigned> free;
    ALint queued = 0, processed = 0;
    alGetSourcei(source.name, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source.name, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source.name, 1, &b);
        free.push_back(b);
    }
    if (queued == 0) free = s.buffers;  // a new stream
    static thread_local std::vector<float> chunk;
    const size_t count = s.pcm->Size();
    const int rate = source.keep->SampleRate();
    for (ALuint b : free) {
        if (s.ended) break;
        chunk.clear();
        while (chunk.size() < kStreamFrames && !s.ended) {
            const size_t n = std::min(kStreamFrames - chunk.size(), count - s.next);
            chunk.resize(chunk.size() + n);
            s.pcm->Read(s.next, n, chunk.data() + chunk.size() - n);
            s.next += n;
            if (s.next < count) continue;
            if (s.loop) {
                s.next = 0;
            } else {
                s.ended = true;
            }
        }
        if (chunk.empty()) break;
        alBufferData(b, AL_FORMAT_MONO_FLOAT32, chunk.data(), ALsizei(chunk.size() * sizeof(float)), rate);
        alSourceQueueBuffers(source.name, 1, &b);
    }
}

void SpatialBuses::ForgetUnheard() {
    std::erase_if(heard_, [&](const Heard& h) {
        if (clock_ - h.at < kForgetSeconds) return false;
        if (const auto clip = h.clip.lock()) clip->Forget();
        return true;
    });
}

void SpatialBuses::Release(const Source& source) {
    Select(source.bus);
    alSourceStop(source.name);
    if (source.stream) {
        alSourcei(source.name, AL_BUFFER, 0);
        alDeleteSources(1, &source.name);
        alDeleteBuffers(ALsizei(source.stream->buffers.size()), source.stream->buffers.data());
        const bool elsewhere = std::any_of(playing_.begin(), playing_.end(), [&](const Source& s) {
                                   return s.name != source.name && s.stream && s.keep == source.keep;
                               }) ||
                               std::any_of(draining_.begin(), draining_.end(), [&](const Source& s) {
                                   return s.name != source.name && s.stream && s.keep == source.keep;
                               });
        std::erase_if(heard_, [&](const Heard& h) { return h.clip.lock() == source.keep; });
        if (!elsewhere) heard_.push_back(Heard{source.keep, clock_});
        return;
    }
    alDeleteSources(1, &source.name);
    Bus& bus = buses_[size_t(source.bus)];
    auto found = bus.buffers.find(source.clip);
    if (found == bus.buffers.end()) return;
    // A clip nobody else holds any more gives its buffer back.
    if (--found->second.users == 0 && found->second.clip.use_count() <= 1) {
        alDeleteBuffers(1, &found->second.name);
        bus.buffers.erase(found);
    }
}

void SpatialBuses::Place(const Source& source, const VoicePool::Voice& voice, bool starting) {
    const VoiceRequest& want = voice.want;
    const ALuint s = source.name;
    alSourcef(s, AL_GAIN, std::max(0.0f, want.volume * want.gain * voice.Level()));
    alSourcef(s, AL_PITCH, std::clamp(want.pitch, 0.05f, 8.0f));
    if (want.positional) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(s, AL_POSITION, want.position.x, want.position.y, want.position.z);
        alSource3f(s, AL_VELOCITY, want.velocity.x, want.velocity.y, want.velocity.z);
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    } else if (starting) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(s, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    }
    if (!starting) {
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (Holding(voice) && state == AL_PLAYING) alSourcePause(s);
        // A stream that ran dry (it never should) plays on once topped up.
        if (!Holding(voice) && (state == AL_PAUSED || (source.stream && state == AL_STOPPED))) alSourcePlay(s);
        return;
    }
    alSourcef(s, AL_MAX_GAIN, 64.0f);
    alSourcef(s, AL_REFERENCE_DISTANCE, kReferenceMetres);
    alSourcef(s, AL_MAX_DISTANCE, kFarthestMetres);
    if (resampler_ >= 0) alSourcei(s, AL_SOURCE_RESAMPLER_SOFT, resampler_);
    if (!source.stream) {
        alSourcei(s, AL_LOOPING, want.loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_SEC_OFFSET, float(voice.time));
    }
    alSourcePlay(s);
}

void SpatialBuses::SetListener(const ListenerPose& listener) {
    const ALfloat orientation[] = {listener.forward.x, listener.forward.y, listener.forward.z,
                                   listener.up.x,      listener.up.y,      listener.up.z};
    for (int b = 0; b < kBusCount; ++b) {
        if (!Positional(b)) continue;
        Select(b);
        alListener3f(AL_POSITION, listener.position.x, listener.position.y, listener.position.z);
        alListener3f(AL_VELOCITY, listener.velocity.x, listener.velocity.y, listener.velocity.z);
        alListenerfv(AL_ORIENTATION, orientation);
    }
}

void SpatialBuses::Apply(const VoicePool& pool, const std::vector<VoicePool::Voice>& gone, const ListenerPose& listener) {
    if (!open_) return;
    for (const VoicePool::Voice& v : gone) {
        auto found = std::find_if(playing_.begin(), playing_.end(), [&](const Source& s) { return s.voice == v.id; });
        if (found == playing_.end()) continue;
        // A clip that played to its end rings out its last samples; anything else is silent by now.
        if (v.playedOut) {
            draining_.push_back(*found);
        } else {
            Release(*found);
        }
        playing_.erase(found);
    }
    std::erase_if(draining_, [&](const Source& s) {
        Select(s.bus);
        if (s.stream) Refill(s);
        ALint state = AL_STOPPED;
        alGetSourcei(s.name, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return false;
        Release(s);
        return true;
    });
    SetListener(listener);
    for (const VoicePool::Voice& v : pool.Voices()) {
        const int bus = std::clamp(int(v.want.bus), 0, kBusCount - 1);
        auto found = std::find_if(playing_.begin(), playing_.end(), [&](const Source& s) { return s.voice == v.id; });
        Select(bus);
        if (found != playing_.end()) {
            if (found->stream) Refill(*found);
            Place(*found, v, false);
            continue;
        }
        Source source{v.id, bus, 0, v.want.clip.get(), v.want.clip, nullptr};
        alGetError();
        alGenSources(1, &source.name);
        if (alGetError() != AL_NO_ERROR) continue;  // out of sources: this voice stays silent
        if (Streams(*v.want.clip)) {
            if (!StartStream(source, v)) {
                alDeleteSources(1, &source.name);
                continue;
            }
        } else {
            alSourcei(source.name, AL_BUFFER, ALint(BufferFor(bus, v.want.clip)));
        }
        playing_.push_back(source);
        Place(source, v, true);
    }
    ForgetUnheard();
}

void SpatialBuses::Render(int frames, const std::array<float*, kBusCount>& out) {
    clock_ += double(frames) / rate_;
    for (int b = 0; b < kBusCount; ++b) {
        if (open_) {
            Loopback().render(buses_[size_t(b)].device, out[size_t(b)], frames);
        } else {
            std::fill(out[size_t(b)], out[size_t(b)] + 2 * frames, 0.0f);
        }
    }
}

}  // namespace rr
