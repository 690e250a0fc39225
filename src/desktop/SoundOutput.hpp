#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "desktop/SoundGather.hpp"
#include "platform/sound/SoundMixer.hpp"

namespace rr {

// The game's sound on the computer's sound device: every frame the main thread hands the
// mixer what is sounding (Sync), and SDL's audio thread asks the mixer for each buffer.
// Without a device, or without OpenAL Soft's mixing, the game is silent (said once in
// `note`) and no mixing work is done at all.
class SoundOutput {
public:
    SoundOutput() = default;
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Returns whether sound goes to a device; `note` says what happened otherwise, or that
    // head-related filters were asked for and are not there.
    bool Open(bool hrtf, std::string& note);
    void Close();
    bool IsOpen() const { return device_ != 0; }
    // Head-related filters on or off, heard at once (nothing without a device).
    void SetHrtf(bool on) {
        if (device_) mixer_->SetHrtf(on);
    }
    // Hands over what is sounding now (main thread, once a frame).
    void Sync(MixSnapshot snapshot, bool classic);

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::unique_ptr<SoundMixer> mixer_;
    SoundGather gather_;
    std::uint32_t device_ = 0;
};

}  // namespace rr
