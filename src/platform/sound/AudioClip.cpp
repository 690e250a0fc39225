/*
 * Gives a sound one interface over two ways of holding its samples. A clip made from samples owns
 * them outright, while one made from a recipe keeps a render function and a ClipBank slot shared
 * by key. Calls for samples, readiness or release go to the slot unless the clip owns its data, so
 * exactly one of own_ and slot_ is set.
 */
#include "platform/sound/AudioClip.hpp"

#include <atomic>

#include "platform/sound/ClipBank.hpp"
#include "platform/sound/ClipRecipe.hpp"
#include "platform/sound/ClipSynth.hpp"

namespace rr {
namespace {

std::atomic<bool> prepareOnPlay{false};

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, const std::vector<float>& samples, bool loop)
    : AudioClip(std::move(name), sampleRate, ClipPcm(samples), loop) {}

AudioClip::AudioClip(std::string name, int sampleRate, ClipPcm samples, bool loop)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(samples.Size()), loop_(loop),
      own_(std::make_shared<const ClipPcm>(std::move(samples))) {}

AudioClip::AudioClip(std::string name, int sampleRate, size_t sampleCount, bool loop, std::string key, Render render)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(sampleCount), loop_(loop), render_(std::move(render)),
      slot_(ClipBank::SlotFor(key)) {}

std::shared_ptr<const AudioClip> AudioClip::FromRecipe(const ClipRecipe& recipe) {
    const size_t count = ClipSynth::SampleCount(recipe);  // checks that the recipe can be placed
    // The lambda holds its own copy of the recipe, because the render may run on another thread
    // long after the caller's recipe is gone.
    return std::make_shared<const AudioClip>(recipe.name, recipe.sampleRate, count, recipe.loop, recipe.Fingerprint(),
                                             [recipe] { return ClipSynth::RenderPcm(recipe); });
}

std::shared_ptr<const AudioClip> AudioClip::FromJson(const nlohmann::json& recipe) {
    return FromRecipe(ClipRecipe::FromJson(recipe));
}

// The slot is dereferenced unchecked: a clip without own_ was built by the key constructor, which
// sets slot_.
AudioClip::Data AudioClip::Pcm() const { return own_ ? own_ : ClipBank::Get(*slot_, render_); }

void AudioClip::Prepare() const {
    if (slot_) ClipBank::Prepare(slot_, render_);
}

bool AudioClip::Ready() const { return own_ || ClipBank::Ready(*slot_); }

bool AudioClip::Pending() const { return slot_ && ClipBank::Pending(*slot_); }

void AudioClip::Forget() const {
    if (slot_) ClipBank::Forget(*slot_);
}

void AudioClip::SetPrepareOnPlay(bool on) { prepareOnPlay.store(on); }

bool AudioClip::PrepareOnPlay() { return prepareOnPlay.load(); }

}  // namespace rr
