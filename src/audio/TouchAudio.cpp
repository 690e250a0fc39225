/*
 * Turns the end of a touch into a click sound, chosen by the name and layer of the selected object
 * and played through SoundManager's single effects source.
 */
#include "audio/TouchAudio.hpp"

#include "audio/SoundManager.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Input.hpp"

namespace rr {

std::optional<AudioClipType> TouchAudio::ClickFor(const SceneObject& selected) {
    const std::string& name = selected.Name();
    const bool onUi = selected.Layer() == kUiLayer;
    const bool play = name == "Play", playCar = name == "PlayCar";
    const bool next = name == "NextButton", previous = name == "PreviousButton";
    // Catches the UI objects without a click of their own, so "Shop" gets ButtonPress; the tests
    // below then see only the four names or objects off the UI layer.
    if (onUi && !play && !playCar && !next && !previous) return AudioClipType::ButtonPress;
    if (onUi && play) return AudioClipType::PlayBtn;
    if (onUi && playCar) return AudioClipType::PlayAndCar;
    // "PreviousButton" counts on any layer, as the game has always played it.
    if ((next && onUi) || previous) return AudioClipType::NextButton;
    return std::nullopt;
}

void TouchAudio::OnFrame() {
    // The count is tested first so that GetTouch(0) is asked for only when there is a touch.
    if (Input::TouchCount() < 1 || Input::GetTouch(0).phase != TouchPhase::Ended) return;
    SceneObject* selected = EventSystem::Instance ? EventSystem::Instance->SelectedObject() : nullptr;
    if (!selected || !SoundManager::Instance) return;
    if (const auto click = ClickFor(*selected)) SoundManager::Instance->PlaySFX(*click);
}

}  // namespace rr
