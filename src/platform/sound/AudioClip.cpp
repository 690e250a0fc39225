#include "platform/sound/AudioClip.hpp"

#include "platform/sound/ClipBank.hpp"
#include "platform/sound/ClipRecipe.hpp"
#include "platform/sound/ClipSynth.hpp"

namespace rr {
namespace {

std::atomic<bool> prepareOnPlay{false};

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool loop)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(samples.size()), loop_(loop),
      samples_(std::make_shared<const std::vector<float>>(std::move(samples))) {
    ready_.store(true);
}

AudioClip::AudioClip(std::string name, int sampleRate, size_t sampleCount, bool loop, std::string key, Render render)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(sampleCount), loop_(loop), key_(std::move(key)),
      render_(std::move(render)) {}

std::shared_ptr<const AudioClip> AudioClip::FromRecipe(const ClipRecipe& recipe) {
    const size_t count = ClipSynth::SampleCount(recipe);  // checks that the recipe can be placed
    return std::make_shared<const AudioClip>(recipe.name, recipe.sampleRate, count, recipe.loop, recipe.Fingerprint(),
                                             [recipe] { return ClipSynth::Render(recipe); });
}

std::shared_ptr<const AudioClip> AudioClip::FromJson(const nlohmann::json& recipe) {
    return FromRecipe(ClipRecipe::FromJson(recipe));
}

const std::vector<float>& AudioClip::Samples() const {
    if (!ready_.load()) {
        std::call_once(fetched_, [this] {
            samples_ = ClipBank::Get(key_, render_);
            ready_.store(true);
        });
    }
    return *samples_;
}

void AudioClip::Prepare() const {
    if (!ready_.load()) ClipBank::Prepare(key_, render_);
}

bool AudioClip::Ready() const { return ready_.load() || ClipBank::Ready(key_); }

bool AudioClip::Pending() const { return !ready_.load() && ClipBank::Pending(key_); }

void AudioClip::SetPrepareOnPlay(bool on) { prepareOnPlay.store(on); }

bool AudioClip::PrepareOnPlay() { return prepareOnPlay.load(); }

}  // namespace rr
