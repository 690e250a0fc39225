#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

// The classic home menu: it switches its own panels, records them in the GameManager's
// two-slot panel record, plays the classic sounds, and opens the garage on the next car to
// buy when a level sent the player to look at more cars.
class MainMenuPanel : public Component {
public:
    static inline thread_local MainMenuPanel* Instance = nullptr;

    Weak<SceneObject> MainMenusPanel;
    Weak<SceneObject> LevelSelectPanel;
    Weak<SceneObject> GarageCarSelectionPanel;
    Weak<SceneObject> SettingsPanel;
    Weak<SceneObject> RateUsPanel;
    Weak<SceneObject> StorePanel;
    Weak<SceneObject> QuitPanel;
    Weak<SceneObject> TutFinger;
    // Scene references no behaviour of the classic menu reads.
    Weak<SceneObject> InfoPanel;
    Weak<SceneObject> canvas;
    Weak<SceneObject> Panel;
    Weak<SceneObject> BackButton;
    Weak<SceneObject> QuitImage;
    Weak<SceneObject> BackImage;
    Weak<SceneObject> TryNewCarPanel;

    void InitMainMenu();
    // From the main menus panel to the level list.
    void PlayButton();
    // The current generation's garage and level list, where a scene holds them.
    void InitAllPanels();
    void PlayLevel();
    void TryNewCar();
    void GoBack();
    void QuitTheGame();
    void RateUsOnPlayStore();

    // Whether `panel` is one of the three the top bar opens over the menu.
    bool IsTopBarPanel(const SceneObject* panel) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override;

private:
    void ShowTopBar();
    void OpenGarageOnMoreCars();
};

}  // namespace rr
