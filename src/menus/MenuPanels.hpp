#pragma once

namespace rr {

class SceneObject;

// Until the menu's panel history is in: what the garage and the store need of it.
class MenuPanels {
public:
    static SceneObject* CurrentPanel() { return nullptr; }
    static SceneObject* BackButton() { return nullptr; }
};

}  // namespace rr
