#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/sound/ClipBank.hpp"
#include "platform/sound/ClipPcm.hpp"

namespace rr {

struct ClipRecipe;

// A sound: mono samples in [-1, 1] at a sample rate, kept as 16-bit (ClipPcm).
//
// A clip made from a recipe knows its name, rate and length at once but synthesises its
// samples only when they are first asked for (Samples), or in the background once Prepare
// is called: a run that plays sounds nobody hears (the tests, the level checker, the
// scenario runner) never pays for them. The samples are shared by every clip of the same
// recipe in the process (ClipBank), and a long clip nobody hears may let them go (Forget):
// it renders them again, the same, when next wanted.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 48000;
    using Render = ClipBank::Render;
    using Data = ClipBank::Samples;

    AudioClip(std::string name, int sampleRate, const std::vector<float>& samples, bool loop = false);
    AudioClip(std::string name, int sampleRate, ClipPcm samples, bool loop = false);
    // A clip of `sampleCount` samples that `render` makes on demand; `key` names what it
    // renders (clips with the same key share the samples).
    AudioClip(std::string name, int sampleRate, size_t sampleCount, bool loop, std::string key, Render render);

    // From the recipe, synthesised on demand (see ClipSynth); throws std::invalid_argument
    // for a recipe it cannot place.
    static std::shared_ptr<const AudioClip> FromRecipe(const ClipRecipe& recipe);
    // Reads the recipe (ClipRecipe::FromJson); errors as AssetError naming the field, in a
    // file called "clip recipe".
    static std::shared_ptr<const AudioClip> FromJson(const nlohmann::json& recipe);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    // Synthesises the samples here if nobody has started to, else waits for the render
    // under way (a mixer should leave a clip that is not Ready out until it is, so the audio
    // thread never waits). Safe from any thread.
    Data Pcm() const;
    // The same, as floats (a copy: for checks and short clips).
    std::vector<float> Samples() const { return Pcm()->Floats(); }
    size_t SampleCount() const { return count_; }
    float Length() const { return sampleRate_ > 0 ? float(count_) / float(sampleRate_) : 0.0f; }
    // Whether the clip was made to loop (music, engine hums); sources decide for themselves.
    bool LoopHint() const { return loop_; }

    // Starts synthesis on a background thread (nothing to do for a ready clip).
    void Prepare() const;
    bool Ready() const;
    // Synthesis in the background has started (Prepare, of this or another clip of the
    // recipe) and is not done yet.
    bool Pending() const;
    // Lets the samples go until they are next wanted (nothing for a clip made from samples).
    void Forget() const;

    // Whether sources prepare their clips as they start them: on where sound is heard (an
    // audio device or a recording is open), off by default, so nothing is synthesised for
    // a run without ears. Process-wide.
    static void SetPrepareOnPlay(bool on);
    static bool PrepareOnPlay();

private:
    std::string name_;
    int sampleRate_;
    size_t count_;
    bool loop_;
    Render render_;
    std::shared_ptr<ClipBank::Slot> slot_;  // for a clip made from a recipe
    Data own_;                              // for one made from samples
};

}  // namespace rr
