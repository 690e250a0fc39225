#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Text.hpp"

namespace rr {

// The player's profile that both generations of the game share: the cash balance, the
// tutorial and rating values kept in the save file, and three in-memory flags that carry an
// intent from a level back to the menu. It also keeps the cash figure of the menu's top bar
// up to date. It lives in the persistent scene, so exactly one is alive while menus or
// levels run.
class GameManager : public Component {
public:
    static inline thread_local GameManager* Instance = nullptr;

    static constexpr const char* kCashKey = "cash";
    static constexpr const char* kCheckMoreCarsTutorialKey = "CheckMoreCarsTutorialFinger";
    static constexpr const char* kShowTutorialKey = "ShowTutorial";
    static constexpr const char* kGameRatedKey = "RateUs";
    static constexpr int kDefaultCash = 2500;
    static constexpr int kDefaultShowTutorial = 1;

    // Objects of other scenes (the menu's), so they may go while this one lives.
    Weak<SceneObject> InfoPanel;
    Weak<SceneObject> TopBarPanel;
    Weak<Text> cashButtonText;
    Weak<SceneObject> CurrentPanel;
    Weak<SceneObject> PreviousPanel;

    bool TryNewCar = false;
    bool CheckMoresCars = false;
    bool CameFromGamePlay = false;

    // Read from and written to the save file on every access.
    int Cash() const;
    // Stores any value, negative ones included; shows it on the top bar when that is active.
    void SetCash(int value);
    bool CheckMoreCarsTutorial() const;
    void SetCheckMoreCarsTutorial(bool value);
    int ShowTutorial() const;
    void SetShowTutorial(int value);
    bool GameRated() const;
    void SetGameRated(bool value);

    // The classic menu's two-slot panel record. While the settings, rate-us or store panel
    // is current, the other two top-bar buttons take no presses.
    void PanelStack(SceneObject* current, SceneObject* previous);
    // The classic back step: at the main menus panel it asks whether to quit; elsewhere it
    // closes the current panel, shows the one before it and records that one as current.
    void HandleBackButton();

    // The menu's top bar and its cash label, handed over by the menu scene (TopBarLink).
    void LinkTopBar(SceneObject& topBarPanel, Text& cashText);

    // A figure the way the cash label shows it: "n0" in the player's number format.
    static std::string FormatCash(int value);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace rr
