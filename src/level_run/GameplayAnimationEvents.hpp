#pragma once

#include "audio/AudioClipType.hpp"
#include "platform/core/Component.hpp"

namespace rr {

// Receives the in-level panels' animation events: the more-games button of the bottom-left
// panel comes with the pause, completion and failure panels and goes with the pause panel;
// events may play any sound effect. Bound as "GameplayAnimationEvents.<name>".
class GameplayAnimationEvents : public Component {
public:
    static inline thread_local GameplayAnimationEvents* Instance = nullptr;

    void OnPausePanelOpen();
    void OnMissionCompletePanelOpen();
    void OnFailPanelOpen();
    void OnPausePanelClose();
    // Any number an event carries; one that names no sound is ignored.
    void PlaySFX(int audioClipType);
    void PlaySFX(AudioClipType audioClipType);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static void ShowMoreGamesButton(bool show);
};

}  // namespace rr
