#include "platform/sound/AudioClip.hpp"

#include "platform/sound/ClipRecipe.hpp"
#include "platform/sound/ClipSynth.hpp"

namespace rr {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loop)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)), loop_(loop) {}

std::shared_ptr<const AudioClip> AudioClip::FromRecipe(const ClipRecipe& recipe) {
    return std::make_shared<const AudioClip>(ClipSynth::Synthesize(recipe));
}

std::shared_ptr<const AudioClip> AudioClip::FromJson(const nlohmann::json& recipe) {
    return FromRecipe(ClipRecipe::FromJson(recipe));
}

}  // namespace rr
