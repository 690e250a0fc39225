#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

// What the menu scene does as it comes in: the main menu's refresh, once per visit, the menu
// music, and on a first start the privacy notice in front of everything until accepted.
class MenuSceneStart : public Component {
public:
    // Hidden while the notice of a first start is up.
    Weak<SceneObject> TopBarPanel;
    Weak<SceneObject> PrivacyPanel;

protected:
    void OnStart() override;

private:
    Routine StartMenuMusic();
    Routine AskForPrivacyAcceptance();
};

}  // namespace rr
