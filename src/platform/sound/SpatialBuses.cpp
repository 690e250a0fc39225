/*
 * Keeps a set of OpenAL sources matched to the voice pool and renders a separate stereo signal for
 * each bus. Open has to succeed first; after that each block takes an Apply, which retires gone
 * voices, frees finished tails and moves or starts the rest, and then a Render, which pulls the
 * samples and advances clock_. That clock counts rendered sound, not wall time, and decides when
 * long clips may drop their samples. The al calls act on whichever context is current, so Select
 * comes before them; a source or buffer name means nothing on another bus's device.
 */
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

// Extension entry points, fetched at run time. A null pointer means not offered: Open refuses to
// go on without `open` and `render`, but merely skips the format check without `supports`.
struct LoopbackCalls {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT supports = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

// The lookup runs once, on the first call, and the result is shared by every SpatialBuses. Without
// the extension all three pointers stay null.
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

constexpr const char* kNoHrtf = "OpenAL Soft has no head-related filters here; positional sound is panned";

// A bus device's mixing format: stereo floats at `rate`, head-related filters on or off.
std::array<ALCint, 11> Attributes(int rate, bool hrtf) {
    // Key and value pairs ended by a 0: five pairs and the terminator fill the 11 entries, so
    // another pair needs a size of 13 here and wherever the array is declared. A voice that is
    // playing and a tail ringing out each hold a source, hence more sources than the pool has
    // voices.
    return {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, rate,
            ALC_HRTF_SOFT, hrtf ? ALC_TRUE : ALC_FALSE, ALC_MONO_SOURCES, 2 * VoicePool::kMaxVoices + 16, 0};
}

// Decides which buses get an OpenAL device; the others go through centred_. ForgetUnheard names
// the centred buses itself, so a change here has to be matched there.
bool Positional(int bus) { return bus == int(SoundCategory::Car) || bus == int(SoundCategory::Effect); }

// The best resampler this OpenAL Soft has for pitched engines: band-limited if it can.
int BestResampler() {
    // A result of -1 means no choice was made, and Place then leaves each source on its default
    // resampler.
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
    // Scaling by 32767 keeps full scale inside 16 bits: 1.0 becomes 32767, -1.0 becomes -32767 and
    // 0.5 becomes 16384.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = std::int16_t(std::lround(samples.At(i) * 32767.0f));
    return pcm;
}

bool Long(const AudioClip& clip) { return clip.Length() > SpatialBuses::kLongSeconds; }

// The level OpenAL Soft gives each ear for a source in the middle of the head, measured on a
// device of its own, so voices mixed without it sound exactly as loud.
float CentredPan(int rate) {
    // 1 / sqrt(2), an equal-power split between two ears, used when the measurement can't be made.
    constexpr float kGuess = 0.70710678f;
    ALCdevice* device = Loopback().open(nullptr);
    if (!device) return kGuess;
    const std::array<ALCint, 11> attributes = Attributes(rate, false);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    float pan = kGuess;
    if (context && alcMakeContextCurrent(context)) {
        // A constant level of 16384, half of full scale, and 256 samples long, so the source is
        // still sounding throughout the 128 frames rendered below.
        const std::vector<std::int16_t> level(256, 16384);
        ALuint buffer = 0, source = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, level.data(), ALsizei(level.size() * sizeof(std::int16_t)), rate);
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcePlay(source);
        float out[2 * 128] = {};
        Loopback().render(device, out, 128);
        // Index 200 is the left ear of frame 100. Dividing by the 0.5 that went in leaves the pan
        // alone: an output of 0.3536 gives about 0.7071.
        if (out[2 * 100] > 0.0f) pan = out[2 * 100] / (16384.0f / 32768.0f);
        alDeleteSources(1, &source);
        alDeleteBuffers(1, &buffer);
    }
    // A context has to stop being current before it is destroyed. Open calls this before its first
    // Select, so selected_ is still -1 and stays true.
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return pan;
}

// Pausing holds a voice silent in its place: its source holds still too.
bool Holding(const VoicePool::Voice& v) { return !v.ending && v.fadeTarget <= 0.0f && v.fade <= 0.0f; }

}  // namespace

// Also cleans up after an Open that failed halfway: a bus may have a device without a context, or
// neither. Sources go before buffers because OpenAL won't delete a buffer still attached to a
// source, and contexts go before their devices.
SpatialBuses::~SpatialBuses() {
    for (int b = 0; b < kBusCount; ++b) {
        Bus& bus = buses_[size_t(b)];
        if (!bus.context) continue;
        Select(b);
        for (const Source& s : playing_)
            if (s.bus == b) alDeleteSources(1, &s.name);
        for (const Source& s : draining_)
            if (s.bus == b) alDeleteSources(1, &s.name);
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
    // Measured before any bus context exists, as the measurement switches the current context and
    // leaves none selected.
    const float pan = CentredPan(rate);
    for (CentredBus& centred : centred_) centred.SetPan(pan);
    for (int b = 0; b < kBusCount; ++b) {
        if (!Positional(b)) continue;  // mixed by CentredBus
        Bus& bus = buses_[size_t(b)];
        bus.device = calls.open(nullptr);
        if (!bus.device || (calls.supports && !calls.supports(bus.device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))) {
            note = "OpenAL Soft cannot render stereo floats at " + std::to_string(rate) + " Hz";
            return false;
        }
        const std::array<ALCint, 11> attributes = Attributes(rate, hrtf);
        bus.context = alcCreateContext(bus.device, attributes.data());
        if (!bus.context) {
            note = "OpenAL Soft could not make a mixing context";
            return false;
        }
        Select(b);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alDopplerFactor(1.0f);
        alSpeedOfSound(343.3f);
        // The attribute is only a request, so the device is asked what it actually granted.
        if (hrtf) {
            ALCint status = ALC_FALSE;
            alcGetIntegerv(bus.device, ALC_HRTF_SOFT, 1, &status);
            hrtfOn_ = status == ALC_TRUE;
        }
        if (b == 0) resampler_ = BestResampler();
    }
    // Missing filters are not a failure: the note is set, but Open still succeeds and sound is
    // panned.
    if (hrtf && !hrtfOn_) note = kNoHrtf;
    rate_ = rate;
    open_ = true;
    return true;
}

bool SpatialBuses::SetHrtf(bool on, std::string& note) {
    if (!open_) return false;
    auto reset = reinterpret_cast<LPALCRESETDEVICESOFT>(alcGetProcAddress(buses_[0].device, "alcResetDeviceSOFT"));
    if (!reset || !alcIsExtensionPresent(buses_[0].device, "ALC_SOFT_HRTF")) {
        note = "this OpenAL Soft cannot switch head-related filters while playing";
        return false;
    }
    bool granted = true;
    for (int b = 0; b < kBusCount; ++b) {
        if (!Positional(b)) continue;
        ALCdevice* device = buses_[size_t(b)].device;
        // The full attribute list goes in again, so the reset keeps the rate and sample format and
        // changes only the filters.
        const std::array<ALCint, 11> attributes = Attributes(rate_, on);
        ALCint status = ALC_FALSE;
        if (reset(device, attributes.data())) alcGetIntegerv(device, ALC_HRTF_SOFT, 1, &status);
        granted = granted && (status == ALC_TRUE) == on;
    }
    hrtfOn_ = on && granted;
    if (on && !hrtfOn_) note = kNoHrtf;
    return granted;
}

// Remembers the current context to avoid needless switches. Changing the context elsewhere without
// updating selected_ would send later al calls to the wrong bus.
void SpatialBuses::Select(int bus) {
    if (selected_ == bus) return;
    alcMakeContextCurrent(buses_[size_t(bus)].context);
    selected_ = bus;
}

// Returns the bus's buffer for a clip, filling it on first use, and counts one more user. Each
// call must be paired with a Release, which takes that user off again.
unsigned SpatialBuses::BufferFor(int b, const std::shared_ptr<const AudioClip>& clip) {
    Bus& bus = buses_[size_t(b)];
    auto found = bus.buffers.find(clip.get());
    // The map is keyed by address, so an entry may describe a dead clip whose address a new one
    // now has. The weak pointer tells them apart; with no users left, no source is attached and
    // the buffer can be deleted.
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

void SpatialBuses::Heard(const std::shared_ptr<const AudioClip>& clip, bool stopped) {
    // Dropping the old record first leaves at most one per clip, and a clip that starts again is
    // no longer waiting to be forgotten.
    std::erase_if(heard_, [&](const HeardClip& h) { return h.clip.lock() == clip; });
    if (stopped && Long(*clip)) heard_.push_back(HeardClip{clip, clock_});
}

void SpatialBuses::ForgetUnheard() {
    std::erase_if(heard_, [&](const HeardClip& h) {
        // A clip that stopped at clock 40 is kept until the clock reaches 55, then its record goes
        // whatever happens to its samples.
        if (clock_ - h.at < kForgetSeconds) return false;
        const auto clip = h.clip.lock();
        // Another voice may still be reading these samples on a centred bus; the clip is then left
        // alone, and gets a new record when that voice ends. The positional buses needn't be
        // asked, since their sources play from copies in OpenAL buffers.
        if (clip && !centred_[size_t(SoundCategory::Music)].Plays(clip) && !centred_[size_t(SoundCategory::Ui)].Plays(clip))
            clip->Forget();
        return true;
    });
}

// Leaves playing_ and draining_ untouched; the caller removes the entry afterwards, and must not
// do so earlier because `source` refers into the list.
void SpatialBuses::Release(const Source& source) {
    Select(source.bus);
    alSourceStop(source.name);
    Heard(source.keep, true);
    alDeleteSources(1, &source.name);
    Bus& bus = buses_[size_t(source.bus)];
    auto found = bus.buffers.find(source.clip);
    if (found == bus.buffers.end()) return;
    // A clip nobody else holds any more gives its buffer back.
    if (--found->second.users == 0 && found->second.clip.use_count() <= 1) {
        // The source's own `keep` is still counted above, so a count of 1 means no other owner.
        // The source has already been deleted, which frees the buffer for deletion.
        alDeleteBuffers(1, &found->second.name);
        bus.buffers.erase(found);
    }
}

// Expects the source's bus to be selected. With `starting` it also sets what stays fixed for the
// source's life and begins playback; otherwise it updates the moving values and pauses or resumes.
void SpatialBuses::Place(const Source& source, const VoicePool::Voice& voice, bool starting) {
    const VoiceRequest& want = voice.want;
    const ALuint s = source.name;
    alSourcef(s, AL_GAIN, std::max(0.0f, want.volume * want.gain * voice.Level()));
    // Keeps the pitch above zero, which OpenAL requires: a request of 0 plays at 0.05.
    alSourcef(s, AL_PITCH, std::clamp(want.pitch, 0.05f, 8.0f));
    if (want.positional) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(s, AL_POSITION, want.position.x, want.position.y, want.position.z);
        alSource3f(s, AL_VELOCITY, want.velocity.x, want.velocity.y, want.velocity.z);
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    } else if (starting) {
        // Relative to the listener, at no distance and with no rolloff or speed, so moving the
        // listener changes nothing and setting this once is enough.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(s, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    }
    if (!starting) {
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (Holding(voice) && state == AL_PLAYING) alSourcePause(s);
        if (!Holding(voice) && state == AL_PAUSED) alSourcePlay(s);
        return;
    }
    // OpenAL's default maximum is 1, which would cut off gains above it.
    alSourcef(s, AL_MAX_GAIN, 64.0f);
    // With the clamped inverse model and a rolloff of 1, a source at 6 m or nearer has full level,
    // at 12 m 6/12 = 0.5, and from 300 m outwards it stays at 0.02.
    alSourcef(s, AL_REFERENCE_DISTANCE, kReferenceMetres);
    alSourcef(s, AL_MAX_DISTANCE, kFarthestMetres);
    alSourcei(s, AL_LOOPING, want.loop ? AL_TRUE : AL_FALSE);
    if (resampler_ >= 0) alSourcei(s, AL_SOURCE_RESAMPLER_SOFT, resampler_);
    // Starts at the voice's own time, not at zero, so one that had to wait for its clip or a
    // source joins where the pool has it.
    alSourcef(s, AL_SEC_OFFSET, float(voice.time));
    alSourcePlay(s);
}

void SpatialBuses::SetListener(const ListenerPose& listener) {
    const ALfloat orientation[] = {listener.forward.x, listener.forward.y, listener.forward.z,
                                   listener.up.x,      listener.up.y,      listener.up.z};
    // Each context has a listener of its own, so the pose is set once per positional bus.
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
        if (!Positional(int(v.want.bus))) {
            if (auto clip = centred_[size_t(v.want.bus)].End(v.id)) Heard(clip, true);
            continue;
        }
        auto found = std::find_if(playing_.begin(), playing_.end(), [&](const Source& s) { return s.voice == v.id; });
        // A voice that never got a source has nothing to release.
        if (found == playing_.end()) continue;
        // A clip that played to its end rings out its last samples; anything else is silent by now.
        if (v.playedOut) {
            draining_.push_back(*found);
        } else {
            Release(*found);
        }
        playing_.erase(found);
    }
    // Tails run until OpenAL reports them no longer playing. This includes those added just above,
    // which may already have finished.
    std::erase_if(draining_, [&](const Source& s) {
        Select(s.bus);
        ALint state = AL_STOPPED;
        alGetSourcei(s.name, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return false;
        Release(s);
        return true;
    });
    SetListener(listener);
    for (const VoicePool::Voice& v : pool.Voices()) {
        const int bus = std::clamp(int(v.want.bus), 0, kBusCount - 1);
        if (!Positional(bus)) {
            CentredBus& centred = centred_[size_t(bus)];
            if (centred.Follow(v, std::max(0.0f, v.want.volume * v.want.gain * v.Level()))) Heard(v.want.clip, false);
            continue;
        }
        auto found = std::find_if(playing_.begin(), playing_.end(), [&](const Source& s) { return s.voice == v.id; });
        Select(bus);
        if (found != playing_.end()) {
            Place(*found, v, false);
            continue;
        }
        // The voice is looked at again on the next Apply, until its clip is ready.
        if (!v.want.clip->Ready() && AudioClip::PrepareOnPlay()) continue;  // made in the background, not here
        Source source{v.id, bus, 0, v.want.clip.get(), v.want.clip};
        // Clears any earlier error, so the check below speaks only for alGenSources.
        alGetError();
        alGenSources(1, &source.name);
        if (alGetError() != AL_NO_ERROR) continue;  // out of sources: this voice stays silent
        // The buffer is taken only once a source exists, so a voice turned away above leaves no
        // user counted.
        alSourcei(source.name, AL_BUFFER, ALint(BufferFor(bus, v.want.clip)));
        Heard(v.want.clip, false);
        playing_.push_back(source);
        Place(source, v, true);
    }
    ForgetUnheard();
}

void SpatialBuses::Render(int frames, const std::array<float*, kBusCount>& out) {
    // One block of 64 frames at 48000 Hz adds about 1.33 ms.
    clock_ += double(frames) / rate_;
    for (int b = 0; b < kBusCount; ++b) {
        if (open_ && Positional(b)) {
            Loopback().render(buses_[size_t(b)].device, out[size_t(b)], frames);
            continue;
        }
        // Before a successful Open every bus comes through here and stays silent.
        std::fill(out[size_t(b)], out[size_t(b)] + 2 * frames, 0.0f);
        if (open_) centred_[size_t(b)].Render(out[size_t(b)], frames, rate_);
    }
}

}  // namespace rr
