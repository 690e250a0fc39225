#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

// The root panel of the menu scene: it resets the panel history and refreshes the other
// panels on every visit, starts a level straight away, and leaves the game. While it is
// alive the rest of the game knows it runs in the menu (the more-games panel goes through
// the history, the sound manager picks the menu track, the cars stand on show).
class MainMenu : public Component {
public:
    static inline thread_local MainMenu* Instance = nullptr;
    static constexpr int kPlayLevel = 0;
    static constexpr int kTryNewCarLevel = 3;

    Weak<SceneObject> Panel;
    Weak<SceneObject> BackButton;
    Weak<SceneObject> BackImage;
    Weak<SceneObject> QuitImage;
    Weak<SceneObject> QuitPanel;
    // Scene references no behaviour reads.
    Weak<SceneObject> MainMenuPanel;
    Weak<SceneObject> canvas;
    Weak<SceneObject> TryNewCarPanel;

    // Once per menu visit: the quit icon on the back button, the history reset to the main
    // menu panel, and the garage, settings, level list and store shelf refreshed.
    void InitMainMenu();
    // The first level, whatever was selected before.
    void PlayLevel();
    // The fourth level, the one made to try a new car on.
    void TryNewCar();
    void GoBack();
    void QuitTheGame();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void StartLevel(int level);
};

}  // namespace rr
