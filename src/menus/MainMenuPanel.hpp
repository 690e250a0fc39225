#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

// Stand-in until the classic home shell lands: the classic menu's panels.
class MainMenuPanel : public Component {
public:
    static inline thread_local MainMenuPanel* Instance = nullptr;
    Weak<SceneObject> MainMenusPanel;
    Weak<SceneObject> LevelSelectPanel;
    Weak<SceneObject> GarageCarSelectionPanel;
    Weak<SceneObject> TutFinger;

protected:
    void OnCreated() override { Instance = this; }
    void OnDestroyed() override {
        if (Instance == this) Instance = nullptr;
    }
};

}  // namespace rr
