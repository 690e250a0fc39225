/*
 * Checks the widget's own flags first, then walks its parent chain for a pending destruction.
 */
#include "platform/ui/Selectable.hpp"

namespace rr {

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    for (const SceneObject* o = &Obj(); o; o = o->Parent())
        if (o->IsDestroying()) return false;
    return true;
}

}  // namespace rr
