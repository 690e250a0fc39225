#include "desktop/SoundOutput.hpp"

#include <SDL.h>

namespace rr {
namespace {

// About 21 ms a buffer: short enough to answer a crash at once, long enough not to starve.
constexpr int kBufferFrames = 1024;

}  // namespace

SoundOutput::~SoundOutput() { Close(); }

bool SoundOutput::Open(bool hrtf, std::string& note) {
    if (device_) return true;
    auto mixer = std::make_unique<SoundMixer>();
    std::string mixNote;
    if (!mixer->Open(hrtf, mixNote)) {
        note = mixNote + "; the game runs silent";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        note = std::string("no sound device (") + SDL_GetError() + "); the game runs silent";
        return false;
    }
    SDL_AudioSpec want{}, got{};
    want.freq = SoundMixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SoundOutput::Callback;
    want.userdata = this;
    // SDL converts if the device wants another rate or format; the mixer always makes 48 kHz floats.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device == 0) {
        note = std::string("no sound device (") + SDL_GetError() + "); the game runs silent";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_ = std::move(mixer);
    device_ = device;
    note = mixNote;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SoundOutput::Close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    mixer_.reset();
}

void SoundOutput::Sync(MixSnapshot snapshot, bool classic) {
    if (!device_) return;
    mixer_->Submit(gather_.Gather(snapshot, classic));
}

void SoundOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* output = static_cast<SoundOutput*>(self);
    output->mixer_->Render(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

}  // namespace rr
