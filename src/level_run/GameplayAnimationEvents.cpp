/*
 * Connects named animation events to two effects: showing or hiding the bottom-left panel's
 * more-games button, and playing a sound. The bindings made on creation let an event reach a
 * handler by its string name. Each handler looks up the other component's current instance when it
 * runs and does nothing when there is none.
 */
#include "level_run/GameplayAnimationEvents.hpp"

#include "audio/SoundManager.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"

namespace rr {

void GameplayAnimationEvents::OnCreated() {
    Instance = this;
    using Self = GameplayAnimationEvents;
    Operations::Bind("GameplayAnimationEvents.OnPausePanelOpen", this, &Self::OnPausePanelOpen);
    Operations::Bind("GameplayAnimationEvents.OnMissionCompletePanelOpen", this, &Self::OnMissionCompletePanelOpen);
    Operations::Bind("GameplayAnimationEvents.OnFailPanelOpen", this, &Self::OnFailPanelOpen);
    Operations::Bind("GameplayAnimationEvents.OnPausePanelClose", this, &Self::OnPausePanelClose);
    // PlaySFX is overloaded, so the cast selects the int version for the binding; that version
    // converts the number and passes it to the other.
    Operations::Bind("GameplayAnimationEvents.PlaySFX", this, static_cast<void (Self::*)(int)>(&Self::PlaySFX));
}

void GameplayAnimationEvents::OnDestroyed() {
    // Clears the slot only while this object still holds it, so a newer instance is not wiped out.
    if (Instance == this) Instance = nullptr;
}

void GameplayAnimationEvents::ShowMoreGamesButton(bool show) {
    const BottomLeftPanel* panel = BottomLeftPanel::Instance;
    if (!panel) return;
    if (SceneObject* button = panel->MoreGamesButton.Get()) button->SetActive(show);
}

void GameplayAnimationEvents::OnPausePanelOpen() { ShowMoreGamesButton(true); }

void GameplayAnimationEvents::OnMissionCompletePanelOpen() { ShowMoreGamesButton(true); }

void GameplayAnimationEvents::OnFailPanelOpen() { ShowMoreGamesButton(true); }

void GameplayAnimationEvents::OnPausePanelClose() { ShowMoreGamesButton(false); }

void GameplayAnimationEvents::PlaySFX(int audioClipType) { PlaySFX(static_cast<AudioClipType>(audioClipType)); }

void GameplayAnimationEvents::PlaySFX(AudioClipType audioClipType) {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySFX(audioClipType);
}

}  // namespace rr
