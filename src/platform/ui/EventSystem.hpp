#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

// One per UI: which object is selected (the widget last pressed or clicked).
class EventSystem : public Component {
public:
    static inline thread_local EventSystem* Instance = nullptr;

    // nullptr when nothing is selected or the selected object has been destroyed.
    SceneObject* SelectedObject() const { return selected_.Get(); }
    void SetSelectedObject(SceneObject* object) { selected_ = Weak<SceneObject>(object); }

protected:
    void OnCreated() override { Instance = this; }
    void OnDestroyed() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    Weak<SceneObject> selected_;
};

}  // namespace rr
