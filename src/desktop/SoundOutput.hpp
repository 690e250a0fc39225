#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rr {

class AudioClip;

// Plays the world's audio sources through SDL2_mixer. Every frame the main thread hands
// over what is sounding (each source's clip, place in it, volume, pitch and one-shots);
// the mixer thread plays on from there, follows volume changes smoothly (so fades glide
// and nothing clicks), and jumps only when the game has moved a sound elsewhere.
// Without a sound device it tries SDL's dummy driver, and failing that the game is silent
// and the log says so once.
class SoundOutput {
public:
    static constexpr int kRate = 44100;

    SoundOutput() = default;
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Returns whether sound goes to a device (the dummy one counts); `note` says what happened.
    bool Open(std::string& note);
    void Close();
    bool IsOpen() const { return open_; }
    // Hands over the current sources (main thread, once a frame).
    void Sync();

    // One sounding clip as the mixer sees it.
    struct Voice {
        const void* key = nullptr;  // the source
        std::uint64_t serial = 0;   // 0 its clip; a one-shot: 1 + the frame it started in
        std::shared_ptr<const AudioClip> clip;
        double time = 0.0;          // seconds into the clip
        float volume = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        float applied = -1.0f;      // the volume it plays at now, gliding to `volume` (< 0: not yet)
    };
    // Mixes `frames` stereo frames of the voices into `out` (interleaved floats), moving
    // their playheads on; a voice that ends drops out. Exposed for tests.
    static void Mix(std::vector<Voice>& voices, float* out, int frames, int rate);

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    void Fill(float* out, int frames);

    std::mutex mutex_;
    std::vector<Voice> wanted_;   // from the last Sync
    std::vector<Voice> playing_;  // the mixer thread's own
    std::vector<float> scratch_;
    bool open_ = false;
    bool fresh_ = false;
};

}  // namespace rr
