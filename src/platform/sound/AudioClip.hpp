#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace rr {

struct ClipRecipe;

// A sound: mono float samples in [-1, 1] at a sample rate.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 22050;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loop = false);

    // Synthesized (see ClipSynth); throws std::invalid_argument for a recipe it cannot place.
    static std::shared_ptr<const AudioClip> FromRecipe(const ClipRecipe& recipe);
    // Reads the recipe (ClipRecipe::FromJson) and synthesizes it; errors as AssetError naming
    // the field, in a file called "clip recipe".
    static std::shared_ptr<const AudioClip> FromJson(const nlohmann::json& recipe);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    const std::vector<float>& Samples() const { return samples_; }
    size_t SampleCount() const { return samples_.size(); }
    float Length() const { return sampleRate_ > 0 ? float(samples_.size()) / float(sampleRate_) : 0.0f; }
    // Whether the clip was made to loop (music, engine hums); sources decide for themselves.
    bool LoopHint() const { return loop_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
    bool loop_;
};

}  // namespace rr
