#pragma once

#include <optional>

#include "audio/AudioClipType.hpp"
#include "platform/core/Component.hpp"

namespace rr {

class SceneObject;

// Gives every UI button its click: when the first touch on the screen has just ended, the
// UI's selected object decides which sound the sound manager plays.
class TouchAudio : public Component {
public:
    // The click for a selected object: "Play", "PlayCar" and "NextButton" have their own on
    // the UI layer, "PreviousButton" shares NextButton's on any layer, any other UI-layer
    // object gets ButtonPress; nothing elsewhere.
    static std::optional<AudioClipType> ClickFor(const SceneObject& selected);

protected:
    void OnFrame() override;
};

}  // namespace rr
