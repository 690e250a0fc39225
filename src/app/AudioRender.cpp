/*
 * Renders the game's sound to a stereo file in step with game time. Open prepares mixer and file,
 * Frame submits the world's sounds and writes the samples now due, and Close finishes the file.
 */
#include "app/AudioRender.hpp"

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace rr {

bool AudioRender::HrtfWanted(bool asked) {
    return asked || (PreferenceStore::IsOpen() && PreferenceStore::GetInt(kHrtfKey, 0) == 1);
}

bool AudioRender::Open(const std::string& path, bool hrtf, std::string& error) {
    mixer_ = std::make_unique<SoundMixer>();
    // Remembered here so that only later changes to the display settings make Frame reload them.
    displayRevision_ = DisplaySettings::Revision();
    std::string note;
    if (!mixer_->Open(hrtf, note)) {
        error = "cannot render sound to " + path + ": " + note;
        return false;
    }
    if (!note.empty()) Log::Info("Sound: " + note);
    return file_.Open(path, SoundMixer::kRate, 2, error);
}

void AudioRender::Frame(World& world, double realSeconds) {
    if (!file_.IsOpen()) return;
    if (DisplaySettings::Revision() != displayRevision_) {
        displayRevision_ = DisplaySettings::Revision();
        mixer_->SetHrtf(DisplaySettings::Load().hrtf);
    }
    const MixSnapshot now = snapshot_.Read(world);
    mixer_->Submit(gather_.Gather(now, snapshot_.Classic()));
    seconds_ += std::max(0.0, realSeconds);
    // Whole samples up to the frame's end, so rounding never drifts from the clock.
    const auto due = static_cast<std::uint64_t>(std::llround(seconds_ * SoundMixer::kRate));
    if (due <= file_.Frames()) return;
    const size_t frames = size_t(due - file_.Frames());
    // Two floats for each sample frame, left and right.
    block_.resize(2 * frames);
    mixer_->Render(block_.data(), int(frames));
    file_.Write(block_.data(), frames);
}

bool AudioRender::Close(std::string& error) { return file_.Close(error); }

}  // namespace rr
