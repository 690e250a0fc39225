#pragma once

#include <vector>

#include "audio/AudioClipsType.hpp"
#include "platform/core/Component.hpp"

namespace rr {

// Stand-in until the classic sound manager lands: notes the effects asked for.
class MasterSoundManager : public Component {
public:
    static inline thread_local MasterSoundManager* Instance = nullptr;
    std::vector<AudioClipsType> played;

    void PlaySFX(AudioClipsType audioClip) { played.push_back(audioClip); }

protected:
    void OnCreated() override { Instance = this; }
    void OnDestroyed() override {
        if (Instance == this) Instance = nullptr;
    }
};

}  // namespace rr
