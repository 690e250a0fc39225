#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/MixSnapshotReader.hpp"
#include "platform/render/DisplaySettings.hpp"
#include "desktop/SoundGather.hpp"
#include "platform/sound/SoundMixer.hpp"
#include "platform/sound/WavWriter.hpp"

namespace rr {

class World;

// `--audio-out FILE.wav`: the game's mixed stereo sound written to a file instead of a sound
// device, in step with the game's own clock: each frame adds exactly as many samples as the
// frame lasted in real time, so a scripted run sounds the same on any machine, however fast.
class AudioRender {
public:
    // The saved setting for head-related filters (1 on, 0 or missing off).
    static constexpr const char* kHrtfKey = DisplaySettings::kHrtfKey;
    // Whether this run places sound with head-related filters: asked on the command line, or saved.
    static bool HrtfWanted(bool asked);

    // False, with `error` in one line, when the file cannot be made or nothing can mix.
    bool Open(const std::string& path, bool hrtf, std::string& error);
    // After a frame of `world`: what sounded in it, `realSeconds` long. A choice of head-related
    // filters made on the Display screen is heard from this frame on.
    void Frame(World& world, double realSeconds);
    // Finishes the file; false (with `error`) if it could not all be written.
    bool Close(std::string& error);
    bool IsOpen() const { return file_.IsOpen(); }


private:
    std::unique_ptr<SoundMixer> mixer_;
    SoundGather gather_;
    MixSnapshotReader snapshot_;
    WavWriter file_;
    std::vector<float> block_;
    double seconds_ = 0.0;
    int displayRevision_ = 0;
};

}  // namespace rr
