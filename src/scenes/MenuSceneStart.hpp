#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

// What the menu scene does as it comes in: the main menu's refresh, once per visit, and on a
// first start the privacy notice in front of everything until the player accepts it.
class MenuSceneStart : public Component {
public:
    // Hidden while the notice of a first start is up.
    Weak<SceneObject> TopBarPanel;
    Weak<SceneObject> PrivacyPanel;

protected:
    void OnStart() override;

private:
    Routine AskForPrivacyAcceptance();
};

}  // namespace rr
